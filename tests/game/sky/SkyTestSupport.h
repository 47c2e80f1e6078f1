#pragma once
// Shared pieces of the sky tests: a recorder of global events and a world
// with the event bus.
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/events/EventManager.h"

namespace skytest {

// Records the names of the events it listens to, in order.
class EventLog : public eng::Component {
public:
    std::vector<std::string> names;

    template <game::EGlobalEvent E>
    void Listen() {
        game::EventManager::Instance()->AddListener(E, this, &EventLog::On<E>);
    }
    template <game::EGlobalEvent E>
    void On() {
        names.emplace_back(game::EGlobalEventName(E));
    }
    // Takes the names recorded so far.
    std::vector<std::string> Take() {
        std::vector<std::string> out = std::move(names);
        names.clear();
        return out;
    }
};

using Names = std::vector<std::string>;

}  // namespace skytest

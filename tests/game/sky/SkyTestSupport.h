#pragma once
#include <unistd.h>
// Shared pieces of the sky tests: a recorder of global events and a world
// with the event bus.
#include <string>
#include <vector>

#include "engine/world/World.h"
#include "game/events/EventManager.h"

namespace skytest {

// Records the names of the events it listens to, in order.
class EventLog : public eng::Component {
public:
    std::vector<std::string> names;

    // A, the parameter types the event carries.
    template <game::EGlobalEvent E, class... A>
    void Listen() {
        game::EventManager::Instance()->AddListener(E, this, &EventLog::On<E, A...>);
    }
    template <game::EGlobalEvent E, class... A>
    void On(A...) {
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

#include <filesystem>
#include <memory>

#include "engine/scene/Content.h"
#include "game/GameModule.h"
#include "game/save/SaveManager.h"
#include "game/base/SkyTypes.h"

namespace skytest {

// The shipped content, loaded once; tests may add their own templates to it.
inline eng::Content& ShippedContent() {
    static std::unique_ptr<eng::Content> content = [] {
        game::RegisterGameTypes();
        return eng::Content::Load(SKYHUNT_SOURCE_CONTENT);
    }();
    return *content;
}

// A world on the shipped content with the event bus, a save manager writing
// plain saves to a fresh folder, and an event log.
struct SkyWorld {
    std::filesystem::path dataDir;
    std::unique_ptr<eng::World> world;
    game::SaveManager* saves = nullptr;
    EventLog* log = nullptr;

    explicit SkyWorld(const std::string& aName) {
        // One folder a process: CTest runs tests side by side.
        dataDir = std::filesystem::temp_directory_path() / ("skyhunt-sky-" + aName + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        eng::WorldOptions options(&ShippedContent());
        options.dataDir = dataDir.string();
        world = std::make_unique<eng::World>(options);
        world->CreateObject("EventManager")->AddComponent<game::EventManager>();
        eng::SceneObject* saveObject = world->CreateObject("SaveManager");
        saveObject->SetActive(false);
        saves = saveObject->AddComponent<game::SaveManager>();
        saves->m_UseEncryption = false;
        saveObject->SetActive(true);
        saves->Load();
        log = world->CreateObject("Log")->AddComponent<EventLog>();
    }
    ~SkyWorld() {
        world.reset();
        std::filesystem::remove_all(dataDir);
    }
    const game::ConstellationData& Saved(game::EConstellation aId) {
        return *saves->GetUserSave().GetDictConstellationData().at(static_cast<int>(aId));
    }
};

}  // namespace skytest

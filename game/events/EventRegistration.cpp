/*
 * Adds the event bus to the component registry, the one type registered here.
 */
#include "game/events/EventRegistration.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/events/EventManager.h"

namespace game {

void RegisterEventTypes() {
    auto& registry = eng::ComponentRegistry::Get();
    registry.Register<EventManager>();
}

}  // namespace game

/*
 * Adds the game, the managers' bootstrap, the game manager and the viewer to the component
 * registry, one call for each component type.
 */
#include "game/flow/FlowRegistration.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/flow/Game.h"
#include "game/flow/GameManager.h"
#include "game/flow/Managers.h"
#include "game/flow/ViewerManager.h"

namespace game {

void RegisterFlowTypes() {
    auto& registry = eng::ComponentRegistry::Get();
    registry.Register<Game>();
    registry.Register<Managers>();
    registry.Register<GameManager>();
    registry.Register<ViewerManager>();
}

}  // namespace game

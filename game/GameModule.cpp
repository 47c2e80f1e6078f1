#include "game/GameModule.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/core/Game.h"
#include "game/core/GameManager.h"
#include "game/core/Managers.h"
#include "game/core/ViewerManager.h"
#include "game/events/EventManager.h"

namespace game {

void RegisterGameTypes() {
    auto& registry = eng::ComponentRegistry::Get();
    registry.Register<EventManager>("EventManager");
    registry.Register<Game>("Game");
    registry.Register<Managers>("Managers");
    registry.Register<GameManager>("GameManager");
    registry.Register<ViewerManager>("ViewerManager");
}

void RegisterScriptCommands(eng::ScriptRunner&, eng::World&) {}

}  // namespace game

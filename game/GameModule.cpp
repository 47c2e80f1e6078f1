#include "game/GameModule.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/events/EventManager.h"
#include "game/log/LogRegistration.h"

namespace game {

void RegisterGameTypes() {
    auto& registry = eng::ComponentRegistry::Get();
    registry.Register<EventManager>("EventManager");
    RegisterLogTypes();
}

void RegisterScriptCommands(eng::ScriptRunner&, eng::World&) {}

}  // namespace game

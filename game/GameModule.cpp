#include "game/GameModule.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/EngineTypes.h"
#include "game/events/EventManager.h"
#include "game/log/LogRegistration.h"
#include "game/screens/ScreenRegistration.h"

namespace game {

void RegisterGameTypes() {
    eng::RegisterEngineTypes();
    auto& registry = eng::ComponentRegistry::Get();
    registry.Register<EventManager>("EventManager");
    RegisterLogTypes();
    RegisterScreenTypes();
}

void RegisterScriptCommands(eng::ScriptRunner&, eng::World&) {}

}  // namespace game

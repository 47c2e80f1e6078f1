#include "game/GameModule.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/EngineTypes.h"
#include "game/events/EventManager.h"
#include "game/log/LogRegistration.h"
#include "game/save/SaveManager.h"
#include "game/screens/ScreenRegistration.h"
#include "game/ui/UiRegistration.h"

namespace game {

void RegisterGameTypes() {
    eng::RegisterEngineTypes();
    auto& registry = eng::ComponentRegistry::Get();
    registry.Register<EventManager>("EventManager");
    registry.Register<SaveManager>("SaveManager");
    RegisterLogTypes();
    RegisterScreenTypes();
    RegisterUiTypes();
}

void RegisterScriptCommands(eng::ScriptRunner& aRunner, eng::World& aWorld) {
    RegisterScreenScriptCommands(aRunner, aWorld);
}

}  // namespace game

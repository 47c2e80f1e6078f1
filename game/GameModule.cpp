#include "game/GameModule.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/EngineTypes.h"
#include "game/events/EventManager.h"
#include "game/log/LogRegistration.h"
#include "game/sky/ConstellationFigure.h"
#include "game/sky/SkyCommands.h"

namespace game {

void RegisterGameTypes() {
    eng::RegisterEngineTypes();
    auto& registry = eng::ComponentRegistry::Get();
    registry.Register<EventManager>("EventManager");
    RegisterLogTypes();
    registry.RegisterDataAsset<ConstellationFigure>("ConstellationFigure");
}

void RegisterScriptCommands(eng::ScriptRunner& aRunner, eng::World& aWorld) { RegisterSkyCommands(aRunner, aWorld); }

}  // namespace game

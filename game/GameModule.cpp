#include "game/GameModule.h"

#include "engine/physics/Physics.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/log/LogRegistration.h"
#include "game/sky/ConstellationFigure.h"
#include "game/sky/SkyCommands.h"

namespace game {

void RegisterGameTypes() {
    RegisterLogTypes();
    eng::RegisterPhysicsTypes();
    auto& registry = eng::ComponentRegistry::Get();
    registry.RegisterDataAsset<ConstellationFigure>("ConstellationFigure");
}

void RegisterScriptCommands(eng::ScriptRunner& aRunner, eng::World& aWorld) { RegisterSkyCommands(aRunner, aWorld); }

}  // namespace game

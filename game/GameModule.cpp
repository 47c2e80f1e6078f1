#include "game/GameModule.h"

#include "engine/physics/Physics.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/log/LogRegistration.h"
#include "game/sky/ConstellationFigure.h"

namespace game {

void RegisterGameTypes() {
    RegisterLogTypes();
    eng::RegisterPhysicsTypes();
    auto& registry = eng::ComponentRegistry::Get();
    registry.RegisterDataAsset<ConstellationFigure>("ConstellationFigure");
}

void RegisterScriptCommands(eng::ScriptRunner&, eng::World&) {}

}  // namespace game

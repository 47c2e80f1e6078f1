#include "game/GameModule.h"

#include "engine/scene/EngineTypes.h"

namespace game {

void RegisterGameTypes() { eng::RegisterEngineTypes(); }

void RegisterScriptCommands(eng::ScriptRunner&, eng::World&) {}

}  // namespace game

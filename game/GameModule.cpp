#include "game/GameModule.h"

namespace game {

void RegisterGameTypes() {}

void RegisterScriptCommands(eng::ScriptRunner&, eng::World&) {}

}  // namespace game

#include "game/GameModule.h"

#include "game/log/LogRegistration.h"

namespace game {

void RegisterGameTypes() { RegisterLogTypes(); }

void RegisterScriptCommands(eng::ScriptRunner&, eng::World&) {}

}  // namespace game

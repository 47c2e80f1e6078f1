#pragma once
namespace eng {
class ScriptRunner;
class World;
}

namespace game {
// Makes the game's component and data-asset types known to the engine's
// registry; call before content loads.
void RegisterGameTypes();
// Adds the game's script commands to a runner (before the script loads).
void RegisterScriptCommands(eng::ScriptRunner& aRunner, eng::World& aWorld);
}  // namespace game

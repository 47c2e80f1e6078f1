#pragma once
// Script commands for the hunt screens.

namespace eng {
class ScriptRunner;
class World;
}  // namespace eng

namespace game {

// show SCREEN [TEXT]: shows a screen (registered in the back history) with
// TEXT, when given, as its parameter, as the game's own buttons would.
void RegisterHuntCommands(eng::ScriptRunner& aRunner, eng::World& aWorld);

}  // namespace game

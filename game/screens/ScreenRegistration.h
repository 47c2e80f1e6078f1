#pragma once
namespace eng {
class ScriptRunner;
class World;
}  // namespace eng

namespace game {
// The screen system's component, data-asset and state-behaviour types.
void RegisterScreenTypes();
// tap PATH, back, expect screen ID, the UI automation commands (UiAutomation.h) and
// the random-play ones (RandomInputCommands.h).
void RegisterScreenScriptCommands(eng::ScriptRunner& aRunner, eng::World& aWorld);
}  // namespace game

#pragma once
// Script commands of the sky hunt:
//   look ELEVATION BEARING [SECONDS]  turn the phone so that the sky camera looks
//                                     ELEVATION degrees above the horizon (-90..90)
//                                     on BEARING (0 = +Z, 90 = +X), over SECONDS (default 1)
namespace eng {
class ScriptRunner;
class World;
}  // namespace eng

namespace game {

constexpr float DEFAULT_TURN_SECONDS = 1.0f;

void RegisterSkyCommands(eng::ScriptRunner& aRunner, eng::World& aWorld);

}  // namespace game

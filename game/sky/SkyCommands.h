#pragma once
// Script commands of the sky hunt:
//   look ELEVATION BEARING [SECONDS]  turn the phone so that the sky camera looks
//                                     ELEVATION degrees above the horizon (-90..90)
//                                     on BEARING (0 = +Z, 90 = +X), over SECONDS (default 1)
//   aim NAME [SECONDS]                turn it to the constellation NAME ("Bear") of the
//                                     current sky, an unrevealed one first
//   sky STATION                       load "ARSkydomeScene" if needed, make it active and
//                                     create STATION's sky there in place of any other;
//                                     a name of no station gives an empty sky
#include <functional>

namespace eng {
class ScriptRunner;
class World;
}  // namespace eng

namespace game {

constexpr float DEFAULT_TURN_SECONDS = 1.0f;
constexpr const char* SKY_SCENE = "ARSkydomeScene";

class StationMap;

// The game's station map, or none (a bare sky scene: stations come from the content).
using StationMapSource = std::function<const StationMap*()>;

void RegisterSkyCommands(eng::ScriptRunner& aRunner, eng::World& aWorld, StationMapSource aStationMap = {});

}  // namespace game

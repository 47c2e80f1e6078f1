#pragma once
// A station's sky opened headless as the hunt opens it, for tests and benchmarks.
#include <string>

#include "engine/world/World.h"
#include "game/sky/SkyCommands.h"
#include "game/sky/SkyStation.h"

namespace testsupport {

// Loads the sky scene, makes it active, runs one frame for its objects to
// start, then creates aStation's sky from the content's station data (null
// when the station has none; an empty name opens the bare scene). The world
// needs the event bus already.
inline game::SkyStation* OpenStationSky(eng::World& aWorld, const std::string& aStation = "station9") {
    aWorld.LoadScene(game::SKY_SCENE);
    aWorld.SetActiveScene(game::SKY_SCENE);
    aWorld.Frame();
    if (aStation.empty()) return nullptr;
    return game::SkyStation::CreateStationSky(aStation, game::SkyStation::StationDataIn(nullptr, aWorld.GetContent()));
}

}  // namespace testsupport

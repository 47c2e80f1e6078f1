#pragma once
// Registers the sky's components and data assets (constellations, stations, the gyroscope's camera, the sky's effects) by name.

namespace game {

void RegisterSkyTypes();

}  // namespace game

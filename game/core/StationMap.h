#pragma once
// The sky data of each station, authored in content/data/StationMap.json.
#include "game/core/EnumMapper.h"
#include "game/sky/SkyStationData.h"
#include "game/sky/SkyTypes.h"

namespace game {

class StationMap : public EnumMapper<EStation, const SkyStationData*> {};

}  // namespace game

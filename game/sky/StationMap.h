#pragma once
// The sky data of each station, authored in content/data/StationMap.json.
#include "game/base/EnumMapper.h"
#include "game/sky/SkyStationData.h"
#include "game/base/SkyTypes.h"

namespace game {

class StationMap : public EnumMapper<EStation, const SkyStationData*> {};

}  // namespace game

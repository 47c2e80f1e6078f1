#pragma once
// The sky data of each station, authored in content/data/StationMap.json.
#include "game/base/EnumMapper.h"
#include "game/sky/SkyStationData.h"
#include "game/base/SkyTypes.h"

namespace game {

// Every station must have its sky: a missing one fails at load.
class StationMap : public EnumMapper<EStation, const SkyStationData*> {
public:
    bool RequiresEveryKey() const override { return true; }
};

}  // namespace game

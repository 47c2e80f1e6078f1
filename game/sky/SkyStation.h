#pragma once
// The root of a station's sky. It lists the constellations its slots created,
// announces when all of them are revealed, and resets them when the player
// then looks down at the floor.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "game/base/SkyTypes.h"
#include "engine/scene/Fields.h"

namespace eng {
class Content;
}

namespace game {

class Constellation;
class SkyStationData;
class StationMap;

class SkyStation : public eng::Component {
public:
    static constexpr const char* ALL_FOUND_TERM = "Localization/searchScreen_completedLookDownToResetSky";
    static constexpr const char* RESET_TERM = "Localization/searchScreen_skyReset";

    // Creates the sky of the station named aStationName ("station1".."station9",
    // exact) from the station map, at the scene origin with no rotation, and
    // dispatches OnSkyStationCreated. Any other name creates nothing and says
    // nothing. Returns the sky.
    // aStationData reads the station map: the data of a station, or none.
    using StationDataLookup = std::function<const SkyStationData*(EStation)>;
    static SkyStation* CreateStationSky(std::string_view aStationName, const StationDataLookup& aStationData);
    // The data of aMap; without a map (a bare sky scene), the content's data/stations/<station>.
    static StationDataLookup StationDataIn(const StationMap* aMap, eng::Content* aContent);

    void OnCreate() override;
    void OnDestroy() override;

    void AddConstellation(Constellation* aConstellation);
    void CheckConstellationStatus();
    void CheckForResetState();

    const std::vector<eng::Ref<Constellation>>& GetConstellationList() const { return mConstellationList; }
    bool IsAllConstellationFound() const { return mAllConstellationFound; }

    bool resetWhenLookDown = true;  // authored under the data model's name

    static void Describe(eng::Fields<SkyStation>& f) { f.Field("resetWhenLookDown", &SkyStation::resetWhenLookDown); }

private:
    std::vector<eng::Ref<Constellation>> mConstellationList;
    int mCount = 0;
    bool mAllConstellationFound = false;
    bool mListening = false;
    bool mListensToLookDown = false;
};

}  // namespace game

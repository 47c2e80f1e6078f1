#pragma once
// A station's authored data: its sky template and the dome's look for it.
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Template.h"
#include "game/base/SkyTypes.h"

namespace game {

class SkyStationData : public eng::DataAsset {
public:
    EStation station = EStation::station1;  // the station this data belongs to (names it in the trace)
    const eng::Template* skyStationTemplate = nullptr;
    eng::Color primaryHexaColor;    // the dome's "_MaxColor"
    eng::Color secondaryHexaColor;  // the dome's "_MinColor"
    // The aurora colour ramp, from its first stop to its last, evenly spread.
    std::vector<eng::Color> auroreTexture;

    const eng::Template* SkyStationTemplate() const { return skyStationTemplate; }
    eng::Color PrimaryColor() const { return primaryHexaColor; }
    eng::Color SecondaryColor() const { return secondaryHexaColor; }
    const std::vector<eng::Color>& AuroreTexture() const { return auroreTexture; }

    // {"station": "station3"} in the trace of an event that carries it.
    std::string EventTraceJson() const { return "{\"station\": \"" + std::string(ToString(station)) + "\"}"; }

    static void Describe(eng::Fields<SkyStationData>& f) {
        f.Field("station", &SkyStationData::station);
        f.Field("skyStationTemplate", &SkyStationData::skyStationTemplate);
        f.Field("primaryHexaColor", &SkyStationData::primaryHexaColor);
        f.Field("secondaryHexaColor", &SkyStationData::secondaryHexaColor);
        f.Field("auroreTexture", &SkyStationData::auroreTexture);
    }
};

}  // namespace game

#pragma once
// A data asset naming a screen (by its id), for content that needs one.
#include <cstdint>

#include "engine/scene/DataAsset.h"
#include "engine/scene/Fields.h"

namespace game {

class SOBackgroundConfig : public eng::DataAsset {
public:
    std::int32_t m_ScreenId = 0;

    static void Describe(eng::Fields<SOBackgroundConfig>& f) { f.Field("m_ScreenId", &SOBackgroundConfig::m_ScreenId); }
};

}  // namespace game

#pragma once
// The authored tables of the screen manager: the template and default layer
// of each screen, and the settings of each layer, keyed by enumeration.
#include <map>
#include <vector>

#include "engine/scene/DataAsset.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Template.h"
#include "game/base/EnumMapper.h"
#include "game/base/EScreen.h"

namespace game {

struct ScreenData {
    const eng::Template* m_Screen = nullptr;  // its root carries a screen component
    EScreenLayers m_DefaultLayer = EScreenLayers::Background;
    static void Describe(eng::Fields<ScreenData>& f) {
        f.Field("m_Screen", &ScreenData::m_Screen);
        f.Field("m_DefaultLayer", &ScreenData::m_DefaultLayer);
    }
};

struct ScreenLayerData {
    bool m_MultipleScreens = false;  // may hold several screens at once
    bool m_BlockInput = false;       // while it holds a screen, lower layers take no input
    float m_PlaneDistance = 100;     // distance from the screen camera
    static void Describe(eng::Fields<ScreenLayerData>& f) {
        f.Field("m_MultipleScreens", &ScreenLayerData::m_MultipleScreens);
        f.Field("m_BlockInput", &ScreenLayerData::m_BlockInput);
        f.Field("m_PlaneDistance", &ScreenLayerData::m_PlaneDistance);
    }
};

// The template and default layer of each screen. A screen left without a
// template (a value the alignment added) is refused when shown.
class ScreenMap : public EnumMapper<EScreen, ScreenData> {
public:
    static void Describe(eng::Fields<ScreenMap>& f) { EnumMapper::Describe(f); }
    bool RequiresEveryKey() const override { return true; }
    // Aligns and builds the lookup, then checks every authored template.
    void OnAfterLoad() override;
};

class ScreenLayerMap : public EnumMapper<EScreenLayers, ScreenLayerData> {
public:
    static void Describe(eng::Fields<ScreenLayerMap>& f) { EnumMapper::Describe(f); }
    bool RequiresEveryKey() const override { return true; }
};

// Whether a template's root carries a component derived from BaseScreen.
bool TemplateHasScreen(const eng::Template& aTemplate);

}  // namespace game

#pragma once
// The authored tables of the screen manager: the template and default layer
// of each screen, and the settings of each layer. Keys and values are two
// parallel lists; every key of the enumeration must be there once.
#include <map>
#include <vector>

#include "engine/scene/DataAsset.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Template.h"
#include "game/screens/EScreen.h"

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

// Lookup by key; a key outside the enumeration throws std::out_of_range.
template <class K, class V>
class KeyedTable : public eng::DataAsset {
public:
    std::vector<K> m_SerializedT;
    std::vector<V> m_SerializedU;

    const V& operator[](K aKey) const { return mMapping.at(aKey); }
    bool Contains(K aKey) const { return mMapping.count(aKey) != 0; }

protected:
    // Builds the lookup; a duplicated key, unequal lists or a missing key are authoring mistakes.
    void BuildMapping(int aKeyCount);

private:
    std::map<K, V> mMapping;
};

class ScreenMap : public KeyedTable<EScreen, ScreenData> {
public:
    static void Describe(eng::Fields<ScreenMap>& f) {
        f.Field("m_SerializedT", &ScreenMap::m_SerializedT);
        f.Field("m_SerializedU", &ScreenMap::m_SerializedU);
    }
    void OnAfterLoad() override;
};

class ScreenLayerMap : public KeyedTable<EScreenLayers, ScreenLayerData> {
public:
    static void Describe(eng::Fields<ScreenLayerMap>& f) {
        f.Field("m_SerializedT", &ScreenLayerMap::m_SerializedT);
        f.Field("m_SerializedU", &ScreenLayerMap::m_SerializedU);
    }
    void OnAfterLoad() override { BuildMapping(SCREEN_LAYER_COUNT); }
};

// Whether a template's root carries a component derived from BaseScreen.
bool TemplateHasScreen(const eng::Template& aTemplate);

}  // namespace game

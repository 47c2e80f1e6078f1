#include "game/screens/ScreenMaps.h"

#include <stdexcept>
#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "game/screens/BaseScreen.h"

namespace game {

template <class K, class V>
void KeyedTable<K, V>::BuildMapping(int aKeyCount) {
    if (m_SerializedT.size() != m_SerializedU.size())
        throw std::runtime_error("m_SerializedT and m_SerializedU differ in length");
    mMapping.clear();
    for (std::size_t i = 0; i < m_SerializedT.size(); ++i) {
        const int key = static_cast<int>(m_SerializedT[i]);
        const std::string name(eng::EnumNames<K>::Get().size() > static_cast<std::size_t>(key) && key >= 0
                                   ? eng::EnumNames<K>::Get()[static_cast<std::size_t>(key)]
                                   : std::to_string(key));
        if (key < 0 || key >= aKeyCount) throw std::runtime_error("key " + name + " is outside the enumeration");
        if (!mMapping.emplace(m_SerializedT[i], m_SerializedU[i]).second)
            throw std::runtime_error("key " + name + " is listed twice");
    }
    for (int key = 0; key < aKeyCount; ++key)
        if (!mMapping.count(static_cast<K>(key)))
            throw std::runtime_error("key " + std::string(eng::EnumNames<K>::Get()[static_cast<std::size_t>(key)]) +
                                     " is missing");
}

template class KeyedTable<EScreen, ScreenData>;
template class KeyedTable<EScreenLayers, ScreenLayerData>;

bool TemplateHasScreen(const eng::Template& aTemplate) {
    for (const eng::TemplateComponent& c : aTemplate.Root().components) {
        if (!c.type || !c.type->create) continue;
        // A component made on its own, never attached: only its class is asked.
        const std::unique_ptr<eng::Component> probe = c.type->create();
        if (dynamic_cast<BaseScreen*>(probe.get())) return true;
    }
    return false;
}

void ScreenMap::OnAfterLoad() {
    BuildMapping(SCREEN_COUNT);
    for (std::size_t i = 0; i < m_SerializedT.size(); ++i) {
        const ScreenData& data = m_SerializedU[i];
        const std::string name(ScreenName(m_SerializedT[i]));
        if (!data.m_Screen) throw std::runtime_error("screen " + name + " has no template");
        if (!TemplateHasScreen(*data.m_Screen))
            throw std::runtime_error("screen " + name + ": template " + data.m_Screen->Path() +
                                     " has no screen component at its root");
        if (!IsScreenLayer(data.m_DefaultLayer)) throw std::runtime_error("screen " + name + " has no valid layer");
    }
}

}  // namespace game

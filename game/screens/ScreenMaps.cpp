/*
 * Checks the authored screen table once it has loaded, so a wrong template or layer stops the load
 * with an exception naming the screen. TemplateHasScreen answers for one template, and OnAfterLoad
 * runs it over the rows.
 */
#include "game/screens/ScreenMaps.h"

#include <stdexcept>
#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "game/screens/BaseScreen.h"

namespace game {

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
    EnumMapper::OnAfterLoad();
    // The base call above comes first because alignment can add rows; the two lists are then read
    // as pairs by index.
    for (std::size_t i = 0; i < m_SerializedT.size(); ++i) {
        const ScreenData& data = m_SerializedU[i];
        const std::string name(ScreenName(m_SerializedT[i]));
        // A row without a template skips the layer check too.
        if (!data.m_Screen) continue;
        if (!TemplateHasScreen(*data.m_Screen))
            throw std::runtime_error("screen " + name + ": template " + data.m_Screen->Path() +
                                     " has no screen component at its root");
        if (!IsScreenLayer(data.m_DefaultLayer)) throw std::runtime_error("screen " + name + " has no valid layer");
    }
}

}  // namespace game

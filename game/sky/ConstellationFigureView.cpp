#include "game/sky/ConstellationFigureView.h"

#include "engine/math/Mathf.h"
#include "game/sky/ConstellationFigure.h"

namespace game {

void ConstellationFigureView::Describe(eng::Fields<ConstellationFigureView>& f) {
    f.Field("m_Figure", &ConstellationFigureView::m_Figure, [](const ConstellationFigure* const& aFigure) {
        return aFigure ? std::string() : std::string("a figure view needs its figure");
    });
    f.Field("m_Size", &ConstellationFigureView::m_Size, [](const float& aSize) {
        return aSize > 0 ? std::string() : std::string("expected a size above 0");
    });
    f.Field("m_Reveal", &ConstellationFigureView::m_Reveal);
    f.Field("m_Color", &ConstellationFigureView::m_Color);
}

void ConstellationFigureView::SetReveal(float aReveal) { m_Reveal = eng::Mathf::Clamp01(aReveal); }

}  // namespace game

#pragma once
// Shows a constellation's figure on its object, in the object's XY plane,
// m_Size world units from its centre to its farthest edge. The reveal
// animation drives m_Reveal from 0 (hidden: faint stars, no lines) to 1
// (revealed: bright stars and the lines of the animal).
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Renderable.h"
#include "engine/scene/Operations.h"
#include "engine/scene/FieldsFwd.h"

namespace game {

class ConstellationFigure;

class ConstellationFigureView : public eng::Renderable {
public:
    static constexpr int RENDER_QUEUE = 200;  // above the dome, stars and aurora

    void SetReveal(float aReveal);
    float GetReveal() const { return m_Reveal; }
    const ConstellationFigure* GetFigure() const { return m_Figure; }
    // The figure's stars in this object's space (its XY plane, m_Size scale).
    std::vector<eng::Vector3> StarPositions() const;

    // Hidden: faint stars; while revealing the lines draw themselves one after
    // the other; revealed: bright stars joined by the animal's lines.
    void Render(eng::RenderContext& aContext) override;
    int RenderQueue() const override { return RENDER_QUEUE; }

    const ConstellationFigure* m_Figure = nullptr;
    float m_Size = 3.5f;
    float m_Reveal = 0;
    eng::Color m_Color = eng::Color::White();

    static void Describe(eng::Fields<ConstellationFigureView>& f);
    static void DescribeOperations(eng::Operations<ConstellationFigureView>& o) {
        o.Operation("SetReveal", &ConstellationFigureView::SetReveal);
    }
};

}  // namespace game

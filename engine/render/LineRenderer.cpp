/*
 * Sends a polyline to the render context as separate segments and guards access to its points. A
 * bad index trips the assert where asserts are compiled in; elsewhere a write is ignored and a
 * read returns a default vector.
 */
#include "engine/render/LineRenderer.h"

#include <cassert>

#include "engine/core/SceneObject.h"

namespace eng {

void LineRenderer::SetPosition(int aIndex, Vector3 aPosition) {
    assert(aIndex >= 0 && aIndex < GetPositionCount() && "LineRenderer::SetPosition: index out of range");
    if (aIndex >= 0 && aIndex < GetPositionCount()) m_Positions[static_cast<std::size_t>(aIndex)] = aPosition;
}

Vector3 LineRenderer::GetPosition(int aIndex) const {
    assert(aIndex >= 0 && aIndex < GetPositionCount() && "LineRenderer::GetPosition: index out of range");
    return aIndex >= 0 && aIndex < GetPositionCount() ? m_Positions[static_cast<std::size_t>(aIndex)] : Vector3{};
}

void LineRenderer::Render(RenderContext& aContext) {
    const std::size_t n = m_Positions.size();
    if (n < 2 || m_Color.a <= 0.001f) return;
    const BlendMode blend = m_Additive ? BlendMode::Additive : BlendMode::Alpha;
    // Local points are transformed anew at each draw, so the line follows its object as it moves.
    auto place = [&](std::size_t i) { return m_UseWorldSpace ? m_Positions[i] : GetObject().TransformPoint(m_Positions[i]); };
    // Writing i + 1 < n rather than i < n - 1 avoids unsigned wrap-around at zero. Four points
    // give three segments, and m_Loop adds a fourth.
    for (std::size_t i = 0; i + 1 < n; ++i) aContext.AddLine(place(i), place(i + 1), m_Width, m_Color, blend);
    if (m_Loop) aContext.AddLine(place(n - 1), place(0), m_Width, m_Color, blend);
}

}  // namespace eng

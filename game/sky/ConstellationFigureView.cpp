/*
 * Draws a figure as glowing stars and growing lines, with m_Reveal setting how much of it shows.
 * StarPositions scales the stars into object space, and Render moves them to world space, derives
 * pixel sizes from the distance of the object's centre, then adds the lines before the glows.
 * Without a figure nothing is drawn.
 */
#include "game/sky/ConstellationFigureView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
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

// Clamped because Render uses the value unclamped as the blend factor for star size and
// brightness.
void ConstellationFigureView::SetReveal(float aReveal) { m_Reveal = eng::Mathf::Clamp01(aReveal); }

std::vector<eng::Vector3> ConstellationFigureView::StarPositions() const {
    std::vector<eng::Vector3> out;
    if (!m_Figure) return out;
    out.reserve(m_Figure->m_Stars.size());
    for (const eng::Vector2& star : m_Figure->m_Stars) out.push_back({star.x * m_Size, star.y * m_Size, 0});
    return out;
}

void ConstellationFigureView::Render(eng::RenderContext& aContext) {
    if (!m_Figure) return;
    const eng::SceneObject& object = GetObject();
    std::vector<eng::Vector3> points = StarPositions();
    for (eng::Vector3& p : points) p = object.TransformPoint(p);
    eng::Vector2 centre;
    float depth = 0;
    // One depth, taken at the object's centre, sizes the whole figure; if the centre cannot be
    // projected, nothing is drawn.
    if (!aContext.View().Project(object.GetPosition(), centre, depth)) return;
    // Sizes follow the figure's distance, so a figure looks the same on any screen.
    const float pixelsPerUnit = aContext.View().PixelsPerUnit(depth) * m_Size / 3.5f;
    const float reveal = m_Reveal;
    const std::size_t lineCount = m_Figure->m_Lines.size();
    // The lower limit of 1.5 keeps the lines visible when the figure is small or far away.
    const float lineWidth = std::max(1.5f, pixelsPerUnit * 0.035f);
    const eng::Color lineColor{m_Color.r * 0.85f, m_Color.g * 0.92f, m_Color.b, m_Color.a * 0.9f};
    for (std::size_t i = 0; i < lineCount; ++i) {
        const std::vector<int>& line = m_Figure->m_Lines[i];
        if (line.size() != 2) continue;
        const float progress = eng::Mathf::Clamp01(reveal * static_cast<float>(lineCount) - static_cast<float>(i));
        // Progress never rises with i, so the lines after this one would have none either.
        if (progress <= 0) break;
        const eng::Vector3 a = points[static_cast<std::size_t>(line[0])], b = points[static_cast<std::size_t>(line[1])];
        aContext.AddLine(a, eng::Vector3::LerpUnclamped(a, b, progress), lineWidth, lineColor);
    }
    // Hidden stars stay findable: faint, small and twinkling a little.
    const float t = static_cast<float>(aContext.Time());
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Swings between 0.7 and 1.0; the offset by star index keeps the stars from pulsing in
        // step.
        const float twinkle = 0.85f + 0.15f * std::sin(t * 2.3f + static_cast<float>(i) * 1.7f);
        const float radius = pixelsPerUnit * eng::Mathf::Lerp(0.16f, 0.26f, reveal) * twinkle;
        const eng::Color glow{m_Color.r, m_Color.g, m_Color.b, m_Color.a * eng::Mathf::Lerp(0.55f, 1.0f, reveal)};
        aContext.AddGlow(points[i], radius, glow);
    }
}

}  // namespace game

/*
 * Keeps a line's points and look in plain fields that can be set by name or changed through
 * methods while running. Render reads the fields afresh at each call, so a change shows at the
 * next draw without any rebuild step.
 */
#pragma once
// A polyline through points (in the object's space, or the scene's when
// m_UseWorldSpace), m_Width pixels wide.
#include <vector>

#include "engine/render/Renderable.h"
#include "engine/scene/Fields.h"

namespace eng {

class LineRenderer : public Renderable {
public:
    std::vector<Vector3> m_Positions;
    float m_Width = 3;
    Color m_Color = Color::White();
    // When false, each point passes through the object's TransformPoint before it is drawn.
    bool m_UseWorldSpace = false;
    // Adds a closing segment from the last point back to the first.
    bool m_Loop = false;
    bool m_Additive = false;
    int m_RenderQueue = 250;

    // The strings are separate from the member names, so a renamed member can keep the name it is
    // described under.
    static void Describe(Fields<LineRenderer>& f) {
        f.Field("m_Positions", &LineRenderer::m_Positions);
        f.Field("m_Width", &LineRenderer::m_Width);
        f.Field("m_Color", &LineRenderer::m_Color);
        f.Field("m_UseWorldSpace", &LineRenderer::m_UseWorldSpace);
        f.Field("m_Loop", &LineRenderer::m_Loop);
        f.Field("m_Additive", &LineRenderer::m_Additive);
        f.Field("m_RenderQueue", &LineRenderer::m_RenderQueue);
    }

    static void DescribeOperations(Operations<LineRenderer>& o) { o.Operation("SetAlpha", &LineRenderer::SetAlpha); }
    // The line's opacity (animations fade it in and out).
    void SetAlpha(float aAlpha) { m_Color.a = aAlpha; }

    // Signed, so that the range checks can compare it directly with an int index.
    [[nodiscard]] int GetPositionCount() const { return static_cast<int>(m_Positions.size()); }
    // A negative count is taken as zero. Growing appends default vectors to be filled by
    // SetPosition, which never extends the list itself; shrinking drops points from the end.
    void SetPositionCount(int aCount) { m_Positions.resize(static_cast<std::size_t>(aCount < 0 ? 0 : aCount)); }
    void SetPosition(int aIndex, Vector3 aPosition);
    [[nodiscard]] Vector3 GetPosition(int aIndex) const;

    void Render(RenderContext& aContext) override;
    [[nodiscard]] int RenderQueue() const override { return m_RenderQueue; }
};

}  // namespace eng

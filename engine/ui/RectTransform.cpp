/*
 * Computes UI rectangles from anchors, pivot and size. RectOf climbs to the root canvas or the
 * topmost object, then applies Place at each level on the way back down. Nothing is cached here,
 * so each call reflects the current fields and costs one step per ancestor.
 */
#include "engine/ui/RectTransform.h"

#include "engine/world/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace eng {

void RectTransform::Describe(Fields<RectTransform>& f) {
    f.Field("m_AnchorMin", &RectTransform::m_AnchorMin);
    f.Field("m_AnchorMax", &RectTransform::m_AnchorMax);
    f.Field("m_Pivot", &RectTransform::m_Pivot);
    f.Field("m_AnchoredPosition", &RectTransform::m_AnchoredPosition);
    f.Field("m_SizeDelta", &RectTransform::m_SizeDelta);
}

void RectTransform::DescribeOperations(Operations<RectTransform>& o) {
    o.Operation("SetAnchoredX", &RectTransform::SetAnchoredX);
    o.Operation("SetAnchoredY", &RectTransform::SetAnchoredY);
}

// The pivot is left alone: with the size equal to the anchored span, it cancels out in Place.
void RectTransform::SetFill() {
    m_AnchorMin = {0, 0};
    m_AnchorMax = {1, 1};
    m_SizeDelta = {0, 0};
    m_AnchoredPosition = {0, 0};
}

// Under a 1080 x 1920 parent at the origin, the default fields put the pivot point at (540, 960)
// and the corner at (490, 910), with size 100 x 100. With stretched anchors m_SizeDelta is
// relative: an x of -40 gives width 1040.
Rect RectTransform::Place(const Rect& aParent) const {
    const Vector2 anchorMin = aParent.Min() + Vector2::Scale(m_AnchorMin, aParent.Size());
    const Vector2 anchorMax = aParent.Min() + Vector2::Scale(m_AnchorMax, aParent.Size());
    const Vector2 size = (anchorMax - anchorMin) + m_SizeDelta;
    const Vector2 pivotPoint = anchorMin + Vector2::Scale(anchorMax - anchorMin, m_Pivot) + m_AnchoredPosition;
    const Vector2 min = pivotPoint - Vector2::Scale(size, m_Pivot);
    return {min.x, min.y, size.x, size.y};
}

Rect RectTransform::RectOf(const SceneObject& aObject) {
    const Canvas* canvas = aObject.GetComponent<Canvas>();
    const SceneObject* parent = aObject.GetParent();
    // A root canvas ignores its own RectTransform; a nested canvas is placed like any other
    // element.
    if (canvas && canvas->IsRootCanvas()) {
        const Vector2 size = aObject.GetWorld().GetUi().CanvasSize();
        return {0, 0, size.x, size.y};
    }
    const Rect parentRect = parent ? RectOf(*parent) : [&] {
        const Vector2 size = aObject.GetWorld().GetUi().CanvasSize();
        return Rect{0, 0, size.x, size.y};
    }();
    const RectTransform* rect = aObject.GetComponent<RectTransform>();
    return rect ? rect->Place(parentRect) : parentRect;
}

}  // namespace eng

#pragma once
// Placement of a UI element inside its parent's rectangle, in canvas units
// (the portrait reference canvas is 1080 x 1920). Origin at the top-left, y
// down. Anchors are fractions of the parent rectangle; the element's size is
// the anchored span plus m_SizeDelta, placed so that its pivot sits at the
// anchors' pivot point moved by m_AnchoredPosition.
#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/scene/FieldsFwd.h"

namespace eng {

class RectTransform : public Component {
public:
    Vector2 m_AnchorMin{0.5f, 0.5f};
    Vector2 m_AnchorMax{0.5f, 0.5f};
    Vector2 m_Pivot{0.5f, 0.5f};
    Vector2 m_AnchoredPosition{0, 0};
    Vector2 m_SizeDelta{100, 100};

    static void Describe(Fields<RectTransform>& f);
    static void DescribeOperations(Operations<RectTransform>& o);

    void SetAnchoredX(float aX) { m_AnchoredPosition.x = aX; }
    void SetAnchoredY(float aY) { m_AnchoredPosition.y = aY; }
    // Stretches over the whole parent.
    void SetFill();

    // This element's rectangle given its parent's.
    Rect Place(const Rect& aParent) const;
    // The rectangle of any UI object in canvas units: a root canvas covers the
    // canvas; an object without RectTransform covers its parent's rectangle.
    static Rect RectOf(const SceneObject& aObject);
};

}  // namespace eng

/*
 * Base for things drawn on a canvas, holding the colour and pointer flag that derived types
 * inherit along with their field descriptions. SetAlpha is also registered as an operation, so
 * authored handlers can call it by name.
 */
#pragma once
// Something drawn on a canvas: a colour and whether it catches the pointer.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/scene/Fields.h"

namespace eng {

class Graphic : public Component {
public:
    Color m_Color = Color::White();
    bool m_RaycastTarget = true;

    static void Describe(Fields<Graphic>& f) {
        f.Field("m_Color", &Graphic::m_Color);
        f.Field("m_RaycastTarget", &Graphic::m_RaycastTarget);
    }
    static void DescribeOperations(Operations<Graphic>& o) { o.Operation("SetAlpha", &Graphic::SetAlpha); }

    const Color& GetColor() const { return m_Color; }
    void SetColor(const Color& aColor) { m_Color = aColor; }
    // Replaces only the alpha channel; red, green and blue keep their values.
    void SetAlpha(float aAlpha) { m_Color.a = aAlpha; }
    bool IsRaycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool aTarget) { m_RaycastTarget = aTarget; }
};

}  // namespace eng

#pragma once
// Base of the widgets that take input. A widget is interactable when its own
// flag is set and every canvas group above it allows interaction. While its
// own flag is off, its target graphic draws tinted by m_DisabledColor.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace eng {

class Selectable : public Component, public IPointerHandler {
public:
    static constexpr Color DISABLED_TINT{0.784f, 0.784f, 0.784f, 0.502f};  // the UI's usual disabled tint

    bool m_Interactable = true;
    Ref<Graphic> m_TargetGraphic;
    Color m_DisabledColor = DISABLED_TINT;  // white: the widget's disabled look is authored otherwise

    static void Describe(Fields<Selectable>& f) {
        f.Field("m_Interactable", &Selectable::m_Interactable);
        f.Field("m_TargetGraphic", &Selectable::m_TargetGraphic);
        f.Field("m_DisabledColor", &Selectable::m_DisabledColor);
    }

    bool IsInteractableSelf() const { return m_Interactable; }
    void SetInteractable(bool aInteractable) { m_Interactable = aInteractable; }
    // Active, enabled, its own flag, and the canvas groups above it.
    bool IsInteractable() const;
    // The graphic it tints: m_TargetGraphic, else the graphic on its own object.
    [[nodiscard]] Graphic* GetTargetGraphic() const;
    // Drawn disabled: live but its own flag off (canvas groups govern whole screens, whose look is theirs).
    [[nodiscard]] bool ShowsDisabled() const { return !m_Interactable && IsActiveAndEnabled(); }

    void OnPointerEvent(PointerEventType aType, const PointerEventData& aData) override;

protected:
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
};

}  // namespace eng

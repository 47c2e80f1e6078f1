#pragma once
// Base of the widgets that take input. A widget is interactable when its own
// flag is set and every canvas group above it allows interaction.
#include "engine/core/Component.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace eng {

class Selectable : public Component, public IPointerHandler {
public:
    bool m_Interactable = true;
    Ref<Graphic> m_TargetGraphic;

    static void Describe(Fields<Selectable>& f) {
        f.Field("m_Interactable", &Selectable::m_Interactable);
        f.Field("m_TargetGraphic", &Selectable::m_TargetGraphic);
    }

    bool IsInteractableSelf() const { return m_Interactable; }
    void SetInteractable(bool aInteractable) { m_Interactable = aInteractable; }
    // Active, enabled, its own flag, and the canvas groups above it.
    bool IsInteractable() const;

    void OnPointerEvent(PointerEventType aType, const PointerEventData& aData) override;

protected:
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
};

}  // namespace eng

/*
 * Supplies the shared interactable test and routes pointer events to the virtual hooks of derived
 * widgets.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"

namespace eng {

bool Selectable::IsInteractable() const {
    return m_Interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(GetObject());
}

Graphic* Selectable::GetTargetGraphic() const {
    // An unset or vanished target falls back to the graphic on the widget's own object, which may
    // be null.
    if (Graphic* target = m_TargetGraphic.Get()) return target;
    return GetObject().GetComponent<Graphic>();
}

// Dispatches without testing interactability, so each override that acts on input has to check
// IsInteractable itself.
void Selectable::OnPointerEvent(PointerEventType aType, const PointerEventData& aData) {
    switch (aType) {
        case PointerEventType::PointerDown: OnPointerDown(aData); break;
        case PointerEventType::PointerUp: OnPointerUp(aData); break;
        case PointerEventType::PointerClick: OnPointerClick(aData); break;
    }
}

}  // namespace eng

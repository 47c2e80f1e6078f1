/*
 * Runs a primary click in two stages, authored calls and then code listeners, if the button is
 * interactable at the start.
 */
#include "engine/ui/Button.h"

namespace eng {

void Button::Press() {
    if (!IsInteractable()) return;
    // An authored handler may destroy this button; the reference is checked before onClick is
    // touched.
    Ref<Button> self(this);
    InvokeAll(m_OnClick);
    if (self) onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData& aData) {
    if (aData.button != PointerButton::Primary) return;
    Press();
}

}  // namespace eng

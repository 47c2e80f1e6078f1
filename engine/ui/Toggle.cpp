/*
 * Holds an on/off state and shows it by enabling or disabling m_Graphic; a primary click flips it
 * through SetIsOn, which signals real changes only.
 */
#include "engine/ui/Toggle.h"

namespace eng {

void Toggle::SetIsOn(bool aIsOn) {
    if (m_IsOn == aIsOn) return;
    m_IsOn = aIsOn;
    ShowGraphic();
    onValueChanged.Invoke(m_IsOn);
}

void Toggle::SetIsOnWithoutNotify(bool aIsOn) {
    m_IsOn = aIsOn;
    ShowGraphic();
}

// Brings the graphic in line with an m_IsOn that was set without going through the setters.
void Toggle::OnEnable() { ShowGraphic(); }

void Toggle::ShowGraphic() {
    if (Graphic* g = m_Graphic.Get()) g->SetEnabled(m_IsOn);
}

void Toggle::OnPointerClick(const PointerEventData& aData) {
    if (aData.button != PointerButton::Primary || !IsInteractable()) return;
    SetIsOn(!m_IsOn);
}

}  // namespace eng

/*
 * Keeps the value, the fill's anchors and the change signal in step: a primary press becomes a
 * fraction of the width, then a value passed to SetValue.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace eng {

void Slider::SetValue(float aValue) {
    // std::clamp needs ordered bounds, and the authored minimum may exceed the maximum.
    const float lo = std::min(m_MinValue, m_MaxValue);
    const float hi = std::max(m_MinValue, m_MaxValue);
    float v = std::clamp(aValue, lo, hi);
    if (m_WholeNumbers) v = std::round(v);
    if (v == m_Value) return;
    m_Value = v;
    // The fill is updated first, so listeners see it already matching the new value.
    UpdateFill();
    onValueChanged.Invoke(m_Value);
}

void Slider::UpdateFill() {
    if (RectTransform* fill = m_FillRect.Get()) {
        fill->m_AnchorMin.x = 0;
        fill->m_AnchorMax.x = std::clamp(GetNormalizedValue(), 0.0f, 1.0f);
    }
}

float Slider::GetNormalizedValue() const {
    const float span = m_MaxValue - m_MinValue;
    // An empty range would divide by zero. A reversed one works: from 10 to 0, the value 2.5 gives
    // -7.5 / -10 = 0.75.
    return span == 0 ? 0 : (m_Value - m_MinValue) / span;
}

void Slider::OnPointerDown(const PointerEventData& aData) {
    if (aData.button != PointerButton::Primary || !IsInteractable()) return;
    const Rect rect = RectTransform::RectOf(GetObject());
    if (rect.width <= 0) return;
    // A press at x 300 on a slider starting at 100 and 400 wide gives 0.5.
    const float t = std::clamp((aData.position.x - rect.x) / rect.width, 0.0f, 1.0f);
    SetValue(m_MinValue + (m_MaxValue - m_MinValue) * t);
}

}  // namespace eng

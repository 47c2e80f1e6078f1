#pragma once
// A value between m_MinValue and m_MaxValue; a press sets it from where the
// pointer is along the slider's width. The fill, when there is one, spans
// that part of the slider's width (its anchors follow the value).
#include "engine/core/Signal.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/scene/Fields.h"

namespace eng {

class Slider : public Selectable {
public:
    float m_MinValue = 0;
    float m_MaxValue = 1;
    float m_Value = 0;
    bool m_WholeNumbers = false;
    Ref<RectTransform> m_FillRect;
    Signal<float> onValueChanged;

    static void Describe(Fields<Slider>& f) {
        f.Inherit<Selectable>();
        f.Field("m_MinValue", &Slider::m_MinValue);
        f.Field("m_MaxValue", &Slider::m_MaxValue);
        f.Field("m_Value", &Slider::m_Value);
        f.Field("m_WholeNumbers", &Slider::m_WholeNumbers);
        f.Field("m_FillRect", &Slider::m_FillRect);
    }

    float GetValue() const { return m_Value; }
    void SetValue(float aValue);  // clamped (and rounded for whole numbers); notifies on change
    float GetNormalizedValue() const;

private:
    void UpdateFill();

protected:
    void OnCreate() override { UpdateFill(); }
    void OnPointerDown(const PointerEventData& aData) override;
};

}  // namespace eng

#pragma once
// An on/off widget: a primary click while interactable flips it; every change
// of state (by click or by code) raises onValueChanged. m_Graphic, when set,
// is shown only while the toggle is on.
#include "engine/core/Signal.h"
#include "engine/ui/Selectable.h"
#include "engine/scene/Fields.h"

namespace eng {

class Toggle : public Selectable {
public:
    bool m_IsOn = false;
    Ref<Graphic> m_Graphic;
    Signal<bool> onValueChanged;

    static void Describe(Fields<Toggle>& f) {
        f.Inherit<Selectable>();
        f.Field("m_IsOn", &Toggle::m_IsOn);
        f.Field("m_Graphic", &Toggle::m_Graphic);
    }

    bool IsOn() const { return m_IsOn; }
    void SetIsOn(bool aIsOn);             // raises onValueChanged when it changes
    void SetIsOnWithoutNotify(bool aIsOn);

    void OnEnable() override;

protected:
    void OnPointerClick(const PointerEventData& aData) override;

private:
    void ShowGraphic();
};

}  // namespace eng

#pragma once
// The toolkit's toggle: a user's click flips it and plays a click sound; every
// change of state (by the user or by code) mirrors it into a bool of the
// toggle's animation controller.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Signal.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/ui/EButtonId.h"
#include "game/ui/UiSoundPlayer.h"
#include "engine/scene/Fields.h"

namespace game {

template <class T>
class BaseSmartToggle : public eng::Toggle {
public:
    static void Describe(eng::Fields<BaseSmartToggle>& f) { f.template Inherit<eng::Toggle>(); }

    void OnCreate() override { onValueChanged.AddListener(this, &BaseSmartToggle::OnValueChanged); }
    void OnDestroy() override { onValueChanged.RemoveListener(this, &BaseSmartToggle::OnValueChanged); }

    virtual void OnUserValueChanged(bool /*aIsOn*/) {}
    virtual void OnValueChanged(bool /*aIsOn*/) {}

protected:
    // Replaces the engine toggle's click: only the primary button, only while active and interactable.
    void OnPointerClick(const eng::PointerEventData& aData) override {
        if (aData.button != eng::PointerButton::Primary || !IsActiveAndEnabled() || !IsInteractable()) return;
        SetIsOn(!IsOn());
        OnUserValueChanged(IsOn());
    }
};

class SmartToggle : public BaseSmartToggle<EButtonId> {
public:
    static constexpr const char* DEFAULT_SOUND = "sfx_ui_02_selectionbtn";

    eng::Signal<bool> onUserValueChanged;  // only when the user changes the toggle
    eng::Ref<eng::Image> m_Icon;
    std::string m_SoundId = DEFAULT_SOUND;
    std::string m_ToggleStateName = "Selected";

    static void Describe(eng::Fields<SmartToggle>& f) {
        f.Inherit<BaseSmartToggle<EButtonId>>();
        f.Field("m_Icon", &SmartToggle::m_Icon);
        f.Field("m_SoundId", &SmartToggle::m_SoundId);
        f.Field("m_ToggleStateName", &SmartToggle::m_ToggleStateName);
    }

    const std::string& SoundId() const { return m_SoundId; }
    std::string IconSprite() const { return m_Icon ? m_Icon->GetSprite() : std::string(); }
    void SetIconSprite(const std::string& aSprite) {
        if (eng::Image* icon = m_Icon.Get(); icon && !aSprite.empty()) icon->SetSprite(aSprite);
    }

    void OnUserValueChanged(bool aIsOn) override {
        PlayUiSound(GetWorld(), m_SoundId);
        onUserValueChanged.Invoke(aIsOn);
    }
    void OnValueChanged(bool aIsOn) override {
        if (eng::Animator* animator = ControllerAnimator()) animator->SetBool(m_ToggleStateName, aIsOn);
    }
    void OnEnable() override {
        if (eng::Animator* animator = ControllerAnimator()) animator->SetBool(m_ToggleStateName, IsOn());
        Toggle::OnEnable();
    }

private:
    eng::Animator* ControllerAnimator() const {
        eng::Animator* animator = GetComponent<eng::Animator>();
        return animator && animator->HasController() ? animator : nullptr;
    }
};

}  // namespace game

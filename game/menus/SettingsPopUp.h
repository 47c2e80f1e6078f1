#pragma once
// The settings popup of the main menu: one button a setting, each tap steps it
// (the volumes 100, 50, 0 percent; the switches on and off), applies it at once
// and writes the settings file (game/base/ComfortSettings.h).
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/screens/BaseAppScreen.h"

namespace game {

struct ComfortSettings;

class SettingsPopUp : public BaseAppScreen {
public:
    static constexpr const char* SOUND_TERM = "Localization/settings_sound";
    static constexpr const char* MUSIC_TERM = "Localization/settings_music";
    static constexpr const char* VIBRATE_TERM = "Localization/settings_vibrate";
    static constexpr const char* MOTION_TERM = "Localization/settings_motion";
    static constexpr const char* TEXT_TERM = "Localization/settings_text";
    static constexpr const char* ON_TERM = "Localization/settings_on";
    static constexpr const char* OFF_TERM = "Localization/settings_off";

    eng::Ref<eng::Button> soundBtn;
    eng::Ref<eng::Button> musicBtn;
    eng::Ref<eng::Button> vibrateBtn;
    eng::Ref<eng::Button> motionBtn;
    eng::Ref<eng::Button> textBtn;
    eng::Ref<eng::Text> soundText;
    eng::Ref<eng::Text> musicText;
    eng::Ref<eng::Text> vibrateText;
    eng::Ref<eng::Text> motionText;
    eng::Ref<eng::Text> textText;

    static void Describe(eng::Fields<SettingsPopUp>& f) {
        f.Inherit<BaseAppScreen>();
        f.Field("soundBtn", &SettingsPopUp::soundBtn);
        f.Field("musicBtn", &SettingsPopUp::musicBtn);
        f.Field("vibrateBtn", &SettingsPopUp::vibrateBtn);
        f.Field("motionBtn", &SettingsPopUp::motionBtn);
        f.Field("textBtn", &SettingsPopUp::textBtn);
        f.Field("soundText", &SettingsPopUp::soundText);
        f.Field("musicText", &SettingsPopUp::musicText);
        f.Field("vibrateText", &SettingsPopUp::vibrateText);
        f.Field("motionText", &SettingsPopUp::motionText);
        f.Field("textText", &SettingsPopUp::textText);
    }

    // 100 -> 50 -> 0 -> 100; a value between steps goes to the next one down.
    [[nodiscard]] static int NextVolume(int aPercent);

protected:
    void OnInit(const std::any& aParameter) override;
    void OnDestroy() override;

private:
    void StepSound();
    void StepMusic();
    void StepVibrate();
    void StepMotion();
    void StepText();
    // Applies the settings, writes them and shows them on the buttons.
    void Changed();
    void ShowValues();
    void Bind(bool aOn);
};

}  // namespace game

/*
 * Steps the comfort settings from the popup's buttons. Each Step method changes one value in the
 * world's settings, then Changed applies volumes and text size, plays the tap sound, saves and
 * redraws the labels. The popup keeps no copy of the values: ShowValues reads them from the same
 * settings.
 */
#include "game/menus/SettingsPopUp.h"

#include "engine/core/Log.h"
#include "engine/loc/Localization.h"
#include "engine/world/World.h"
#include "game/audio/AudioEvents.h"
#include "game/audio/SoundManager.h"
#include "game/base/ComfortSettings.h"
#include "game/ui/LocUtils.h"

namespace game {
namespace {

constexpr const char* BUTTON_SOUND = "Play_sfx_collectionMenu_01_btn";

}  // namespace

int SettingsPopUp::NextVolume(int aPercent) {
    // Thresholds instead of exact matches let any stored value rejoin the cycle: 75 goes to 50, 30
    // goes to 0, and 0 or less goes back to 100.
    if (aPercent > 50) return 50;
    if (aPercent > 0) return 0;
    return 100;
}

void SettingsPopUp::OnInit(const std::any& aParameter) {
    BaseAppScreen::OnInit(aParameter);
    Bind(true);
    ShowValues();
}

void SettingsPopUp::OnDestroy() {
    Bind(false);
    BaseAppScreen::OnDestroy();
}

void SettingsPopUp::Bind(bool aOn) {
    const auto bind = [&](eng::Ref<eng::Button>& aButton, void (SettingsPopUp::*aStep)()) {
        eng::Button* button = aButton.Get();
        if (!button) return;
        // Removing first keeps a repeated Bind(true) from adding the same listener twice, which
        // would step a setting two times per tap; with aOn false, this removal is all that
        // happens.
        button->onClick.RemoveListener(this, aStep);
        if (aOn) button->onClick.AddListener(this, aStep);
    };
    bind(soundBtn, &SettingsPopUp::StepSound);
    bind(musicBtn, &SettingsPopUp::StepMusic);
    bind(vibrateBtn, &SettingsPopUp::StepVibrate);
    bind(motionBtn, &SettingsPopUp::StepMotion);
    bind(textBtn, &SettingsPopUp::StepText);
}

void SettingsPopUp::StepSound() {
    ComfortSettings& settings = Comfort(GetWorld());
    settings.soundVolume = NextVolume(settings.soundVolume);
    Changed();
}

void SettingsPopUp::StepMusic() {
    ComfortSettings& settings = Comfort(GetWorld());
    settings.musicVolume = NextVolume(settings.musicVolume);
    Changed();
}

void SettingsPopUp::StepVibrate() {
    ComfortSettings& settings = Comfort(GetWorld());
    settings.vibrateOnFind = !settings.vibrateOnFind;
    Changed();
}

void SettingsPopUp::StepMotion() {
    ComfortSettings& settings = Comfort(GetWorld());
    settings.reducedMotion = !settings.reducedMotion;
    Changed();
}

void SettingsPopUp::StepText() {
    ComfortSettings& settings = Comfort(GetWorld());
    settings.largerText = !settings.largerText;
    Changed();
}

void SettingsPopUp::Changed() {
    ApplyComfortVolumes(Comfort(GetWorld()));
    ApplyComfortText(GetWorld());
    // After the volumes: the tap sounds at the level just chosen.
    PostAudioEvent(GetObject(), BUTTON_SOUND);
    std::string error;
    // A failed save is only logged: the new value stays applied for now, and the labels below
    // still show it.
    if (!SaveComfort(GetWorld(), error)) eng::Log::Error("The settings could not be saved: " + error);
    ShowValues();
}

void SettingsPopUp::ShowValues() {
    const ComfortSettings& settings = Comfort(GetWorld());
    const eng::Localization& texts = GetWorld().GetLocalization();
    const auto show = [&](eng::Ref<eng::Text>& aLabel, const char* aTerm, const std::string& aValue) {
        // The translated term carries a {value} placeholder that is filled with the current value;
        // a label that is not set is skipped.
        if (eng::Text* label = aLabel.Get()) label->SetText(LocUtils::Filled(texts.Translate(aTerm), "{value}", aValue));
    };
    // The on and off words are translated too, before they go into the label's own term.
    const auto onOff = [&](bool aOn) { return texts.Translate(aOn ? ON_TERM : OFF_TERM); };
    show(soundText, SOUND_TERM, std::to_string(settings.soundVolume) + "%");
    show(musicText, MUSIC_TERM, std::to_string(settings.musicVolume) + "%");
    show(vibrateText, VIBRATE_TERM, onOff(settings.vibrateOnFind));
    show(motionText, MOTION_TERM, onOff(settings.reducedMotion));
    show(textText, TEXT_TERM, onOff(settings.largerText));
}

}  // namespace game

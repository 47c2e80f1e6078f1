/*
 * Drives one box of the collection from the user save to the screen and back. SetState loads the
 * flags and SetImage draws from them, so SetState has to run first; while a cooldown is on,
 * OnUpdate then recomputes the remaining time from the clock each frame until EndCooldown unlocks
 * the box and records that in the save. A click hides the other screens, clears the saved new mark
 * and opens the code screen with this box's constellation. Most scene references and services are
 * tested before use, so a partly wired box skips those steps.
 */
#include "game/menus/Collectable.h"

#include <algorithm>
#include <cmath>

#include "engine/loc/Localization.h"
#include "engine/world/World.h"
#include "game/audio/AudioEvents.h"
#include "game/base/FindService.h"
#include "game/base/GameServices.h"
#include "game/menus/ContestCalendar.h"
#include "game/save/SaveManager.h"
#include "game/screens/ScreenManager.h"
#include "game/ui/LocUtils.h"

namespace game {
namespace {

// Accepts null and leaves an object alone when it is already in the wanted state, so redrawing a
// box causes no needless activation changes.
void SetShown(eng::SceneObject* aObject, bool aShown) {
    if (aObject && aObject->IsActiveSelf() != aShown) aObject->SetActive(aShown);
}
void SetShown(eng::Component* aComponent, bool aShown) {
    if (aComponent) SetShown(&aComponent->GetObject(), aShown);
}

// Without a game service the sprite name is empty.
std::string SpriteOf(EConstellation aType, IGameService::EConstellationPicture aPicture) {
    const IGameService* game = FindService<IGameService>();
    return game ? game->ConstellationSprite(aType, aPicture) : std::string();
}

}  // namespace

void Collectable::Describe(eng::Fields<Collectable>& f) {
    f.Field("isVisible", &Collectable::isVisible);
    f.Field("isNew", &Collectable::isNew);
    f.Field("isInCooldown", &Collectable::isInCooldown);
    f.Field("revealTime", &Collectable::revealTime);
    f.Field("qrCodeGenerateTime", &Collectable::qrCodeGenerateTime);
    f.Field("type", &Collectable::type);
    f.Field("createQRCodeBtn", &Collectable::createQRCodeBtn);
    f.Field("collectableIMG", &Collectable::collectableIMG);
    f.Field("nameText", &Collectable::nameText);
    f.Field("cooldownPNL", &Collectable::cooldownPNL);
    f.Field("cooldownText", &Collectable::cooldownText);
    f.Field("lockedImage", &Collectable::lockedImage);
    f.Field("unlockedImage", &Collectable::unlockedImage);
    f.Field("newNotification", &Collectable::newNotification);
    f.Field("newNotificationFx", &Collectable::newNotificationFx);
    f.Field("imgBg", &Collectable::imgBg);
    f.Field("material", &Collectable::material);
    // UpdateCooldown divides by this value, so zero has to be rejected when the field is read.
    f.Field("cooldownTime", &Collectable::cooldownTime, [](const float& v) {
        return v > 0 ? std::string() : std::string("expected a cooldown of more than 0 seconds");
    });
    f.Field("santaClausLockPNL", &Collectable::santaClausLockPNL);
    f.Field("lockedDateText", &Collectable::lockedDateText);
    f.Field("daysBeforeToUnlock", &Collectable::daysBeforeToUnlock);
    f.Field("daysAfterToLock", &Collectable::daysAfterToLock);
    f.Field("isLockUntilDate", &Collectable::isLockUntilDate);
}

void Collectable::OnCreate() {
    // The bar may be asked for before the first frame (a rebuild shows the state at once).
    if (eng::SceneObject* panel = cooldownPNL.Get()) cooldownSlider = panel->GetComponent<eng::Slider>();
}

void Collectable::OnStart() {
    // A second try, for a panel reference that was not yet set when OnCreate ran.
    if (!cooldownSlider)
        if (eng::SceneObject* panel = cooldownPNL.Get()) cooldownSlider = panel->GetComponent<eng::Slider>();
}

void Collectable::OnDestroy() {
    if (eng::Button* button = createQRCodeBtn.Get(); button && mBound)
        button->onClick.RemoveListener(this, &Collectable::OnClickCreateQRCode);
    mBound = false;
}

void Collectable::SetState() {
    if (SaveManager::IsInstantiated()) {
        const UserSave& save = SaveManager::Instance()->GetUserSave();
        const int id = static_cast<int>(type);
        const auto collectable = save.GetDictCollectableData().find(id);
        const auto constellation = save.GetDictConstellationData().find(id);
        // Both records are needed before anything is copied, so the flags never come half from the
        // save and half from earlier values.
        if (collectable != save.GetDictCollectableData().end() && collectable->second &&
            constellation != save.GetDictConstellationData().end() && constellation->second) {
            isNew = constellation->second->isNew;
            isVisible = constellation->second->isFound;
            revealTime = constellation->second->revealTime;
            isInCooldown = collectable->second->isInCooldown;
        }
    }
    // The lock is armed again on every load, whatever the date; CheckToUnlock, called from
    // SetImage, decides whether it holds.
    if (type == EConstellation::SantaClaus) {
        isLockUntilDate = true;
    } else {
        isLockUntilDate = false;
        SetShown(santaClausLockPNL.Get(), false);
    }
}

void Collectable::SetImage() {
    if (!createQRCodeBtn) createQRCodeBtn = GetObject().GetComponent<eng::Button>();
    eng::Button* button = createQRCodeBtn.Get();
    // SetImage may run many times on one box; the flag keeps a single listener, so one click opens
    // the screen once.
    if (button && !mBound) {
        button->onClick.AddListener(this, &Collectable::OnClickCreateQRCode);
        mBound = true;
    }
    if (isVisible) {
        if (eng::Image* picture = collectableIMG.Get())
            picture->SetSprite(SpriteOf(type, IGameService::EConstellationPicture::Found));
        if (isInCooldown) {
            // The generate time is not part of SetState, so it is fetched here, before the
            // countdown below needs it.
            if (SaveManager::IsInstantiated()) {
                const auto& records = SaveManager::Instance()->GetUserSave().GetDictCollectableData();
                const auto it = records.find(static_cast<int>(type));
                if (it != records.end() && it->second) qrCodeGenerateTime = it->second->generateTime;
            }
            SetShown(unlockedImage.Get(), false);
            SetShown(lockedImage.Get(), true);
            // Locking comes before UpdateCooldown because that call may find the cooldown already
            // over and unlock the box; in the reverse order an expired box would be left locked.
            SetButtonUsable(false);
            ShowCooldown(true);
            UpdateCooldown();  // the right countdown from the first drawn frame
        } else {
            SetShown(unlockedImage.Get(), true);
            SetShown(lockedImage.Get(), false);
            SetButtonUsable(true);
            ShowCooldown(false);
        }
    } else {
        SetShown(lockedImage.Get(), true);
        SetShown(unlockedImage.Get(), false);
        if (eng::Image* picture = collectableIMG.Get())
            picture->SetSprite(SpriteOf(type, IGameService::EConstellationPicture::Hidden));
        SetButtonUsable(false);
        ShowCooldown(false);
    }
    if (eng::Text* name = nameText.Get())
        name->SetText(isVisible ? GetWorld().GetLocalization().Translate(LocUtils::NameTerm(type)) : HIDDEN_NAME);
    // Runs after the branches above, which have already disabled the button of a hidden box, so
    // the date lock only has its panel and text to handle.
    if (isLockUntilDate) CheckToUnlock();
    SetShown(newNotification.Get(), isNew);
    SetShown(newNotificationFx.Get(), isNew);
    // An empty material name is passed when the box is not new, which replaces the one set
    // earlier.
    if (eng::Image* background = imgBg.Get()) background->SetMaterial(isNew ? material : std::string());
}

void Collectable::CheckToUnlock() {
    // A found constellation passes at once, whatever the date. While the lock holds,
    // isLockUntilDate stays true, so the next SetImage checks again.
    if (!isVisible && !IsInChristmasWindow(GetWorld().GetClock().Now(), daysBeforeToUnlock, daysAfterToLock)) {
        SetShown(santaClausLockPNL.Get(), true);
        if (eng::Text* label = lockedDateText.Get())
            label->SetText(LocUtils::Filled(GetWorld().GetLocalization().Translate(SANTA_LOCK_TERM), "{date}", SantaDaysStartText()));
        return;
    }
    isLockUntilDate = false;
    SetShown(santaClausLockPNL.Get(), false);
}

std::string Collectable::SantaDaysStartText() const {
    // The same day every year (the window counts days back from Christmas), so this year's date says it.
    const int year = eng::calendar::ToCivil(GetWorld().GetClock().Now()).year;
    // With daysBeforeToUnlock at 8, 25 December less eight days gives 17 December.
    const eng::CivilTime first = eng::calendar::ToCivil(
        eng::calendar::MidnightOf(year, 12, 25) - daysBeforeToUnlock * eng::TICKS_PER_DAY);
    return DayOfMonthText(first.month, first.day, GetWorld().GetLocalization());
}

void Collectable::OnUpdate() {
    if (!isInCooldown) return;
    UpdateCooldown();
}

void Collectable::UpdateCooldown() {
    const eng::Ticks now = GetWorld().GetClock().Now();
    if (qrCodeGenerateTime > now) {
        // Made "in the future" (the clock was set back, or a damaged record): the
        // cooldown starts again now rather than lasting until that time comes.
        qrCodeGenerateTime = now;
        // The corrected time is saved as well, because SetImage reads the generate time back from
        // the record and would otherwise bring the future one back.
        if (SaveManager::IsInstantiated())
            SaveManager::Instance()->GetUserSave().SetDictCollectableData(static_cast<int>(type), true, now);
    }
    // In doubles: the smallest generate time would overflow a difference of ticks.
    timeSpan = (static_cast<double>(now) - static_cast<double>(qrCodeGenerateTime)) / eng::TICKS_PER_SECOND;
    // NO_GENERATE_TIME makes the elapsed time enormous, so a box still flagged with it ends its
    // cooldown on this pass.
    seconds = static_cast<float>(timeSpan);
    percentage = seconds / cooldownTime;
    // The bar drains from 1 to 0: 900 seconds into a cooldown of 3600, percentage is 0.25 and the
    // bar stands at 0.75.
    if (eng::Slider* bar = cooldownSlider.Get()) bar->SetValue(std::abs(1 - percentage));
    if (timeSpan >= cooldownTime) {
        EndCooldown();
        return;
    }
    // Between 0 and the cooldown here; the minutes are bounded so an authored length never overflows them.
    const float remaining = cooldownTime - seconds;
    // With 905 of 3600 seconds gone, 2695 remain: 44 whole minutes and 55 seconds, shown as
    // "44:55".
    minutesToText = static_cast<int>(std::min(remaining / 60, 1e6f));
    secondsToText = static_cast<int>(std::fmod(remaining, 60.0f));
    // This runs every frame, but the label is rewritten only when the visible minutes or seconds
    // change.
    if (minutesToText != mShownMinutes || secondsToText != mShownSeconds) {
        mShownMinutes = minutesToText;
        mShownSeconds = secondsToText;
        if (eng::Text* label = cooldownText.Get()) label->SetText(CountdownText(minutesToText, secondsToText));
    }
}

std::string Collectable::CountdownText(int aMinutes, int aSeconds) {
    // Only the seconds are padded: 5 and 7 give "5:07".
    return std::to_string(aMinutes) + ":" + (aSeconds < 10 && aSeconds >= 0 ? "0" : "") + std::to_string(aSeconds);
}

void Collectable::EndCooldown() {
    // Clearing the flag is what stops OnUpdate from counting further.
    isInCooldown = false;
    ShowCooldown(false);
    SetShown(unlockedImage.Get(), true);
    SetShown(lockedImage.Get(), false);
    SetButtonUsable(true);
    if (eng::Button* button = createQRCodeBtn.Get())
        if (auto* picture = button->GetObject().GetComponent<eng::Image>()) picture->SetRaycastTarget(true);
    // Written by the next save.
    if (SaveManager::IsInstantiated())
        SaveManager::Instance()->GetUserSave().SetDictCollectableData(static_cast<int>(type), false, NO_GENERATE_TIME);
}

void Collectable::ShowCooldown(bool aShown) {
    SetShown(cooldownPNL.Get(), aShown);
    SetShown(cooldownText.Get(), aShown);
    // No real countdown value is -1, so the next UpdateCooldown is sure to write the label, even
    // if the time matches what was last shown.
    mShownMinutes = mShownSeconds = -1;
}

void Collectable::SetButtonUsable(bool aUsable) {
    if (eng::Button* button = createQRCodeBtn.Get()) button->SetInteractable(aUsable);
}

// The parameter travels as a std::any holding an EConstellation, so the receiver has to cast it to
// exactly that type.
void Collectable::OnClickCreateQRCode() { ShowScreen(EScreen::GenerateQRCode, type); }

void Collectable::CheckToRemoveAllScreen() {
    if (!ScreenManager::IsInstantiated()) return;
    ScreenManager& screens = *ScreenManager::Instance();
    // Walks the screen ids by number, which relies on EScreen values running from 0 to
    // SCREEN_COUNT - 1 without gaps.
    for (int id = 0; id < SCREEN_COUNT; ++id) {
        const auto screen = static_cast<EScreen>(id);
        if (screen != EScreen::GenerateQRCode && screens.HaveScreen(screen)) screens.Hide(screen);
    }
}

void Collectable::ShowScreen(EScreen aScreen, std::any aParameter) {
    CheckToRemoveAllScreen();
    // Only the save is changed here; this box keeps its own isNew, and so its badge, until
    // SetState and SetImage run again. The mark is cleared even when there is no screen manager to
    // open anything.
    if (isNew && SaveManager::IsInstantiated())
        SaveManager::Instance()->GetUserSave().SetDictConstellationNewState(static_cast<int>(type), false);
    if (!ScreenManager::IsInstantiated()) return;
    ScreenManager& screens = *ScreenManager::Instance();
    // History is cut back before the new screen is registered, so the entries above the main menu
    // do not remain beneath it.
    screens.PopHistoryUntil(EScreen::MainMenu);
    PostAudioEvent(GetObject(), audio_event::FINDING_CONSTELLATION);
    // CheckToRemoveAllScreen leaves the code screen up, so it may already be there; it is then not
    // shown again and aParameter goes unused.
    if (!screens.HaveScreen(aScreen)) screens.ShowWithParameter(aScreen, std::move(aParameter), EScreenHistory::Register);
    // The transition is shown without a history entry, so it does not become a step to go back to.
    if (!screens.HaveScreen(EScreen::TransitionLoading)) screens.ShowInstant(EScreen::TransitionLoading, EScreenHistory::None);
}

}  // namespace game

/*
 * Turns a constellation into a QR code, once a visit. OnInit reads the constellation, places a
 * copy of the snowflake and binds its button; the tap leads to ShowQRCode, which encodes the
 * constellation and the time, saves them, starts the melt and begins the countdown. The field type
 * has a meaning only while mHasType is true, and mCodeMade keeps a second code from being made.
 * Listeners added in OnInit and OnStart are taken off in OnDestroy.
 */
#include "game/menus/GenerateQRCodeScreen.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/loc/Localization.h"
#include "engine/world/World.h"
#include "game/audio/AudioEvents.h"
#include "game/base/FindService.h"
#include "game/base/GameServices.h"
#include "game/events/ListenerSwitch.h"
#include "game/save/SaveManager.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/ScreenShortcuts.h"
#include "game/ui/LocUtils.h"

namespace game {

void GenerateQRCodeScreen::Describe(eng::Fields<GenerateQRCodeScreen>& f) {
    f.Inherit<BaseAppScreen>();
    f.Field("titleText", &GenerateQRCodeScreen::titleText);
    // The check returns the complaint, or an empty string when the value is accepted; zero is
    // allowed and means no countdown.
    f.Field("soundTickCount", &GenerateQRCodeScreen::soundTickCount, [](const int& v) {
        return v < 0 ? std::string("expected 0 or more ticks") : std::string();
    });
    f.Field("tapText", &GenerateQRCodeScreen::tapText);
    f.Field("animalNameText", &GenerateQRCodeScreen::animalNameText);
    f.Field("meltText", &GenerateQRCodeScreen::meltText);
    f.Field("encoder", &GenerateQRCodeScreen::encoder);
    f.Field("content", &GenerateQRCodeScreen::content);
    f.Field("qrCodeSnowFlake", &GenerateQRCodeScreen::qrCodeSnowFlake);
    f.Field("qrCode_AnimalIMG", &GenerateQRCodeScreen::qrCode_AnimalIMG);
    f.Field("helpBTN", &GenerateQRCodeScreen::helpBTN);
    f.Field("tutoID", &GenerateQRCodeScreen::tutoID);
}

std::string GenerateQRCodeScreen::CodeText(EConstellation aType, eng::Ticks aTicks) {
    // The ticks follow the colon in decimal, so a time of 42 ends the text with ":42", and the
    // same constellation gives a different text at another time.
    return std::string(ToString(aType)) + ":" + std::to_string(aTicks);
}

void GenerateQRCodeScreen::OnInit(const std::any& aParameter) {
    // The collection passes the constellation; a script or a test may pass its number.
    int id = -1;
    // The pointer form of any_cast gives null for another type instead of throwing, so an empty or
    // foreign parameter leaves id at -1.
    if (const auto* constellation = std::any_cast<EConstellation>(&aParameter)) id = static_cast<int>(*constellation);
    else if (const int* number = std::any_cast<int>(&aParameter)) id = *number;
    // The number is checked before the cast, so type never takes a value from a parameter that is
    // no constellation.
    mHasType = IsConstellationId(id);
    if (mHasType) type = static_cast<EConstellation>(id);
    else eng::Log::Info(std::string(TAG) + ": opened without a constellation; no code can be made");

    // Without a template or a parent no copy is made, and the missing flake is logged below.
    eng::SceneObject* copy = qrCodeSnowFlake && content ? GetWorld().Instantiate(*qrCodeSnowFlake, content.Get()) : nullptr;
    if (copy) copy->SetSiblingIndex(0);  // behind the code, which shows over its middle
    currentFlake = copy ? copy->GetComponent<Flake>() : nullptr;
    if (Flake* flake = currentFlake.Get()) {
        currentBtn = flake->ShowQRCodeBTN();
        if (eng::Button* button = currentBtn.Get()) {
            button->onClick.AddListener(this, &GenerateQRCodeScreen::ShowQRCode);
            // Without a constellation the snowflake still shows but takes no tap; ShowQRCode
            // checks mHasType again for itself.
            button->SetInteractable(mHasType);
        }
    } else {
        eng::Log::Error(std::string(TAG) + ": no snowflake to show");
    }
    const IGameService* game = FindService<IGameService>();
    // Without a constellation or the game service, the branches and the animal keep the pictures
    // they already have.
    if (mHasType && game) {
        const std::string flakeSprite = game->ConstellationSprite(type, IGameService::EConstellationPicture::SnowFlake);
        if (Flake* flake = currentFlake.Get())
            for (const eng::Ref<eng::Image>& branch : flake->snowFlakeBranchesIMG)
                if (eng::Image* image = branch.Get()) image->SetSprite(flakeSprite);
        if (eng::Image* animal = qrCode_AnimalIMG.Get())
            animal->SetSprite(game->ConstellationSprite(type, IGameService::EConstellationPicture::Found));
    }
    if (eng::Text* name = animalNameText.Get()) {
        if (mHasType) name->SetText(GetWorld().GetLocalization().Translate(LocUtils::NameTerm(type)));
        // The label is hidden without a constellation, so no leftover name shows.
        name->GetObject().SetActive(mHasType);
    }
    BaseAppScreen::OnInit(aParameter);
}

void GenerateQRCodeScreen::Listen(bool aOn) {
    // The closing of the timeout popup acts as a press of back on this screen.
    SetListener<&GenerateQRCodeScreen::OnBtnClickBack>(EGlobalEvent::OnTimeoutPopUpClose, this, aOn);
    SetListener<&GenerateQRCodeScreen::OnQRCodeGenerated>(EGlobalEvent::OnQRCodeGenerated, this, aOn);
    // Remembered so that OnDestroy removes the listeners only if OnStart has added them.
    mListening = aOn;
}

void GenerateQRCodeScreen::OnStart() {
    Listen(true);
    if (eng::Button* help = helpBTN.Get()) help->onClick.AddListener(this, &GenerateQRCodeScreen::OnHelp);
    if (eng::Text* title = titleText.Get()) title->SetText(GetWorld().GetLocalization().Translate(TITLE_TERM));
    BaseAppScreen::OnStart();
}

void GenerateQRCodeScreen::OnDestroy() {
    if (mListening) Listen(false);
    if (eng::Button* button = currentBtn.Get()) button->onClick.RemoveAllListeners();
    if (eng::Button* help = helpBTN.Get()) help->onClick.RemoveAllListeners();
    BaseAppScreen::OnDestroy();
}

void GenerateQRCodeScreen::OnShow(bool aBackward) {
    HideIfShown(EScreen::TransitionLoading, true);
    BaseAppScreen::OnShow(aBackward);
}

void GenerateQRCodeScreen::OnBeforeShow() {
    HideIfShown(EScreen::TransitionLoading, true);
    BaseAppScreen::OnBeforeShow();
    // Paired with UnbindBackButton in OnBeforeHide, so the binding lasts only from one show to the
    // next hide.
    BindBackButton(*this);
}

void GenerateQRCodeScreen::OnHide(bool aBackward) {
    BaseAppScreen::OnHide(aBackward);
    PostAudioEvent(GetObject(), audio_event::COLLECTION_MENU_BUTTON);
}

void GenerateQRCodeScreen::OnBeforeHide() {
    UnbindBackButton(*this);
    BaseAppScreen::OnBeforeHide();
    PostAudioEvent(GetObject(), audio_event::COLLECTION_MENU_BUTTON);
}

void GenerateQRCodeScreen::OnBtnClickBack() {
    // The loading screen goes up before the base class handles the step back, so it is already
    // there when the screens change.
    ShowUnlessShown(EScreen::TransitionLoading, true);
    BaseAppScreen::OnBtnClickBack();
}

void GenerateQRCodeScreen::OnHelp() {
    PostAudioEvent(GetObject(), audio_event::COLLECTION_MENU_BUTTON);
    if (ScreenManager::IsInstantiated())
        ScreenManager::Instance()->ShowWithParameter(EScreen::TutoPopup, tutoID, EScreenHistory::Register);
}

void GenerateQRCodeScreen::OnQRCodeGenerated() {
    // Waits for the event rather than for the tap, so the animal stays in view until the code is
    // announced as generated.
    if (eng::Image* animal = qrCode_AnimalIMG.Get()) animal->GetObject().SetActive(false);
}

void GenerateQRCodeScreen::ShowQRCode() {
    // One code a visit: the snowflake takes no second tap.
    if (!mHasType || mCodeMade) return;
    // No method here resets this, so another code needs a new screen object.
    mCodeMade = true;
    if (eng::Text* tap = tapText.Get()) tap->GetObject().SetActive(false);
    if (eng::Button* help = helpBTN.Get()) help->SetInteractable(false);
    if (eng::Button* button = currentBtn.Get()) button->SetEnabled(false);
    if (eng::Text* title = titleText.Get()) title->SetText(GetWorld().GetLocalization().Translate(CODE_SHOWN_TERM));
    // The clock is read once, so the ticks in the code, in mCodeTicks and in the save are the same
    // number.
    const eng::Ticks now = GetWorld().GetClock().Now();
    mCodeTicks = now;
    if (QREncodeTest* qr = encoder.Get()) qr->Encode(CodeText(type, now));
    else eng::Log::Error(std::string(TAG) + ": no QR encoder");
    if (SaveManager::IsInstantiated()) {
        SaveManager& saves = *SaveManager::Instance();
        saves.GetUserSave().SetDictCollectableData(static_cast<int>(type), true, now);
        // Written out at once, so the record does not depend on how the player leaves the screen.
        saves.Save();
    }
    PostAudioEvent(GetObject(), audio_event::COLLECTION_MENU_BUTTON);
    if (Flake* flake = currentFlake.Get()) flake->Melt();
    // Stops any earlier countdown before its handle is overwritten, as two at once would tick
    // twice and fight over the label.
    StopRoutine(mCountdown);
    mCountdown = StartRoutine(Countdown());
}

void GenerateQRCodeScreen::ShowSecondsLeft(int aSeconds) {
    eng::Text* label = meltText.Get();
    if (!label) return;
    // At zero the label disappears, so the player never reads "0 seconds".
    label->GetObject().SetActive(aSeconds > 0);
    label->SetText(LocUtils::Filled(GetWorld().GetLocalization().Translate(MELTS_IN_TERM), "{seconds}", std::to_string(aSeconds)));
}

// The code shows for soundTickCount seconds, the length of the snowflake's melt, with a tick each second.
eng::Routine GenerateQRCodeScreen::Countdown() {
    float timer = 0;
    int tick = 1;
    // Shows the full count before the first frame passes; with a count of 0 it hides the label,
    // and the loop below never runs.
    ShowSecondsLeft(soundTickCount);
    while (timer < static_cast<float>(soundTickCount)) {
        // Waiting comes before reading deltaTime, so the frame of the tap itself is not counted.
        co_await eng::WaitNextFrame{};
        timer += GetWorld().GetTime().deltaTime;
        // At least as far as the tick: a timer landing exactly on the last second still ticks it.
        while (tick <= soundTickCount && timer >= static_cast<float>(tick)) {
            // A long frame catches up on every second it covered: with a count of 5 and the timer
            // going from 1.9 to 4.2, ticks 2, 3 and 4 are all posted and the label ends at 1.
            PostAudioEvent(GetObject(), audio_event::QR_COUNTDOWN);
            ShowSecondsLeft(soundTickCount - tick);
            ++tick;
        }
    }
}

}  // namespace game

/*
 * Handles the screen around the QR scanner, from the wait for a code to the signal that the scan
 * is confirmed. A timer started in OnStart makes the help button glow if the player takes too
 * long. An accepted code arrives as a global event, which starts the confirmation routine, and
 * that routine sends a second event when its time is up. Leaving by the back button dispatches the
 * return to the main menu and raises the loading cover before the base class acts.
 */
#include "game/hunt/DadIvuvQRCodeScreen.h"

#include "engine/world/World.h"
#include "game/base/FindService.h"
#include "game/base/GameServices.h"
#include "game/events/EventManager.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/ScreenShortcuts.h"
#include "game/audio/AudioEvents.h"

namespace game {

void DadIvuvQRCodeScreen::Describe(eng::Fields<DadIvuvQRCodeScreen>& f) {
    f.Inherit<BaseAppScreen>();
    f.Field("timeToChangeScene", &DadIvuvQRCodeScreen::timeToChangeScene);
    f.Field("vfxTemplate", &DadIvuvQRCodeScreen::vfxTemplate);
    f.Field("scanFramePNL", &DadIvuvQRCodeScreen::scanFramePNL);
    f.Field("TimeToGlowBTN", &DadIvuvQRCodeScreen::TimeToGlowBTN);
    f.Field("infoBTN", &DadIvuvQRCodeScreen::infoBTN);
    f.Field("helpBtnAnimator", &DadIvuvQRCodeScreen::helpBtnAnimator);
    f.Field("tutoID", &DadIvuvQRCodeScreen::tutoID);
}

void DadIvuvQRCodeScreen::OnStart() {
    if (EventManager::IsInstantiated()) {
        EventManager::Instance()->AddListener<&DadIvuvQRCodeScreen::OnScanned>(EGlobalEvent::OnQRCodeScanned, this);
        mListening = true;
    }
    if (eng::Button* help = infoBTN.Get()) help->onClick.AddListener(this, &DadIvuvQRCodeScreen::OnHelp);
    StartRoutine(HelpTimer());
}

void DadIvuvQRCodeScreen::OnDestroy() {
    // mListening records whether OnStart found an event manager to register with. The manager is
    // checked again because it may be gone by now.
    if (mListening && EventManager::IsInstantiated())
        EventManager::Instance()->RemoveListener<&DadIvuvQRCodeScreen::OnScanned>(EGlobalEvent::OnQRCodeScanned, this);
    mListening = false;
    if (eng::Button* help = infoBTN.Get()) help->onClick.RemoveAllListeners();
    BaseAppScreen::OnDestroy();
}

void DadIvuvQRCodeScreen::HideMenuScreens() {
    HideIfShown(EScreen::DefaultBackground);
    HideIfShown(EScreen::MainMenu);
}

// "On show" is OnShow for a screen without transition, OnBeforeShow for one with.
void DadIvuvQRCodeScreen::OnShow(bool aBackward) {
    HideMenuScreens();
    BaseAppScreen::OnShow(aBackward);
}

void DadIvuvQRCodeScreen::OnBeforeShow() {
    HideMenuScreens();
    BaseAppScreen::OnBeforeShow();
    BindBackButton(*this);
}

// The menu covers the change of screen with the loading cover after asking for
// this screen, so the cover comes up after the decoder first ran: once shown,
// the screen takes it away, or the player would aim at a code through it.
void DadIvuvQRCodeScreen::OnAfterShow() {
    HideIfShown(EScreen::TransitionLoading, true);
    BaseAppScreen::OnAfterShow();
}

void DadIvuvQRCodeScreen::OnHide(bool aBackward) {
    PostAudioEvent(GetObject(), BUTTON_SOUND);
    BaseAppScreen::OnHide(aBackward);
}

void DadIvuvQRCodeScreen::OnBeforeHide() {
    PostAudioEvent(GetObject(), BUTTON_SOUND);
    UnbindBackButton(*this);
    BaseAppScreen::OnBeforeHide();
}

void DadIvuvQRCodeScreen::OnBtnClickBack() {
    // The invalid-code popup belongs to this screen: one asked for a moment
    // ago, and not shown yet, must not come up over the menu.
    HideIfShown(EScreen::InvalidQRCodePopUp, true);
    if (EventManager::IsInstantiated()) EventManager::Instance()->Dispatch(EGlobalEvent::OnReturnToMainMenu);
    ShowUnlessShown(EScreen::TransitionLoading, true);
    BaseAppScreen::OnBtnClickBack();
}

// Adds up frame times until the delay is reached: at 0.5 seconds a frame, the default 10 takes 20
// frames. A delay of zero or less glows at once.
eng::Routine DadIvuvQRCodeScreen::HelpTimer() {
    float timer = 0;
    while (timer < TimeToGlowBTN) {
        co_await eng::WaitNextFrame{};
        timer += GetWorld().GetTime().deltaTime;
    }
    Glow();
}

void DadIvuvQRCodeScreen::Glow() {
    eng::Animator* glow = helpBtnAnimator.Get();
    // The trigger is set only from the empty state, so a button already glowing does not keep an
    // unconsumed trigger that would replay the glow later. StopGlow applies the same rule from the
    // idle state.
    if (glow && glow->IsInState("UI_Anim_BTN_Glowy_Empty")) glow->SetTrigger("Glowy_In");
}

void DadIvuvQRCodeScreen::StopGlow() {
    eng::Animator* glow = helpBtnAnimator.Get();
    if (glow && glow->IsInState("UI_Anim_BTN_Glowy_Idle")) glow->SetTrigger("Glowy_Out");
}

void DadIvuvQRCodeScreen::OnHelp() {
    PostAudioEvent(GetObject(), BUTTON_SOUND);
    StopGlow();
    // Ends the help timer, so a player who has already asked for help does not get the glow
    // afterwards.
    StopAllRoutines();
    if (ScreenManager::IsInstantiated())
        ScreenManager::Instance()->ShowWithParameter(EScreen::TutoPopup, tutoID, EScreenHistory::Register);
}

void DadIvuvQRCodeScreen::OnScanned() {
    StartRoutine(Confirmation());
    if (IGameService* game = FindService<IGameService>()) {
        // Each scan completes at most one contest step: the first scan marks the first step, the
        // next one the second, and later scans change nothing.
        if (!game->FirstContestStepDone()) game->FirstContestStepDone(true);
        else if (!game->SecondContestStepDone()) game->SecondContestStepDone(true);
    }
    PostAudioEvent(GetObject(), SCANNED_SOUND);
    // A tap on help would reach OnHelp, whose StopAllRoutines would end the confirmation before it
    // sends its event.
    if (eng::Button* help = infoBTN.Get()) help->SetInteractable(false);
}

// The effect is optional: without a template or a frame panel, the wait and the event still
// happen, so the flow goes on. The copy is held by a Ref and looked up again after the wait, since
// it may have been destroyed in the meantime.
eng::Routine DadIvuvQRCodeScreen::Confirmation() {
    eng::Ref<eng::SceneObject> copy;
    if (vfxTemplate && scanFramePNL) {
        copy = GetWorld().Instantiate(*vfxTemplate, scanFramePNL.Get());
        if (copy) copy->SetLocalPosition(eng::Vector3::Zero());
    }
    co_await eng::WaitSeconds{timeToChangeScene};
    if (EventManager::IsInstantiated()) EventManager::Instance()->Dispatch(EGlobalEvent::OnQRCodeScanEffectFinished);
    if (eng::SceneObject* effect = copy.Get()) GetWorld().Destroy(effect);
}

}  // namespace game

/*
 * Runs the hunt's screen from opening to leaving. Showing it starts the music cross-fade and a
 * routine that waits for the sky scene, builds the station's sky and puts up the first message.
 * From then on global events drive it: messages, the look-up arrow and the scan frame share one
 * animator, and the flags showingMessage, mArrowShown and mMenuOpen decide which of them may be
 * up. One message routine counts at a time, held in mMessage, so that a newer message, a scan or
 * the menu can cut it short.
 */
#include "game/hunt/DadIvuvARScreen.h"

#include <utility>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/device/Gyroscope.h"
#include "engine/loc/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/world/World.h"
#include "game/base/FindService.h"
#include "game/base/GameServices.h"
#include "game/events/EventManager.h"
#include "game/events/ListenerSwitch.h"
#include "game/hunt/FindFlourish.h"
#include "game/hunt/HuntGuide.h"
#include "game/screens/ScreenShortcuts.h"
#include "game/screens/ScreenManager.h"
#include "game/sky/SkyCommands.h"
#include "game/sky/SkyStation.h"
#include "game/audio/AudioEvents.h"
#include "game/audio/SoundManager.h"

namespace game {

void DadIvuvARScreen::Describe(eng::Fields<DadIvuvARScreen>& f) {
    f.Inherit<BaseAppScreen>();
    f.Field("animator", &DadIvuvARScreen::animator);
    f.Field("messagingText", &DadIvuvARScreen::messagingText);
    f.Field("messagingLifetime", &DadIvuvARScreen::messagingLifetime);
    f.Field("helpBTN", &DadIvuvARScreen::helpBTN);
    f.Field("tutoID", &DadIvuvARScreen::tutoID);
    f.Field("gyroFramePNL", &DadIvuvARScreen::gyroFramePNL);
    f.Field("effectTemplate", &DadIvuvARScreen::effectTemplate);
}

void DadIvuvARScreen::OnCreate() {
    if (eng::Button* help = helpBTN.Get()) help->onClick.AddListener(this, &DadIvuvARScreen::OnHelp);
    // The guide and the find's flourish draw over the screen's last canvas, where the touch sparkles go too.
    eng::SceneObject* canvas = nullptr;
    // The loop runs on after a match, so the last direct child with a canvas wins: with canvases
    // on children 0 and 2, child 2 is taken. Canvases deeper down are not looked at.
    for (eng::SceneObject* child : GetObject().GetChildren())
        if (child->GetComponent<eng::Canvas>()) canvas = child;
    if (canvas) {
        HuntGuide::Create(*canvas);
        FindFlourish::Create(*canvas);
    }
    Listen(true);
}

void DadIvuvARScreen::Listen(bool aOn) {
    SetListener<&DadIvuvARScreen::OnMessageEvent>(EGlobalEvent::OnAllConstellationFound, this, aOn);
    SetListener<&DadIvuvARScreen::OnMessageEvent>(EGlobalEvent::OnAllConstellationReset, this, aOn);
    SetListener<&DadIvuvARScreen::HideArrow>(EGlobalEvent::OnLookingForConstellation, this, aOn);
    SetListener<&DadIvuvARScreen::ShowArrow>(EGlobalEvent::OnStopLookingForConstellation, this, aOn);
    // Both notification events share one handler, since the bool they carry is what sets
    // canShowMessage.
    SetListener<&DadIvuvARScreen::OnNotification>(EGlobalEvent::OnNotificationShow, this, aOn);
    SetListener<&DadIvuvARScreen::OnNotification>(EGlobalEvent::OnNotificationHide, this, aOn);
    SetListener<&DadIvuvARScreen::OnScanning>(EGlobalEvent::OnScanningConstellation, this, aOn);
    SetListener<&DadIvuvARScreen::StopScanningEffect>(EGlobalEvent::OnStopScanningConstellation, this, aOn);
    SetListener<&DadIvuvARScreen::OnMenuOpened>(EGlobalEvent::OnCollectionMenuOpened, this, aOn);
    SetListener<&DadIvuvARScreen::OnMenuClosed>(EGlobalEvent::OnCollectionMenuClosed, this, aOn);
    mListening = aOn;
}

void DadIvuvARScreen::OnDestroy() {
    if (eng::Button* help = helpBTN.Get()) help->onClick.RemoveAllListeners();
    if (mListening) Listen(false);
    BaseAppScreen::OnDestroy();
}

// The station name may come as a std::string or as a C string, a null one counting as empty. A
// parameter of another type leaves strData as it was.
void DadIvuvARScreen::OnInit(const std::any& aParameter) {
    if (const auto* name = std::any_cast<std::string>(&aParameter)) strData = *name;
    else if (const auto* text = std::any_cast<const char*>(&aParameter)) strData = *text ? *text : "";
    ShowUnlessShown(EScreen::HUDCollectionMenu);
    BaseAppScreen::OnInit(aParameter);
}

// "On show" is OnShow for a screen without transition, OnBeforeShow for one with.
void DadIvuvARScreen::OnShow(bool aBackward) {
    BaseAppScreen::OnShow(aBackward);
    BeginShow();
}

void DadIvuvARScreen::OnBeforeShow() {
    BaseAppScreen::OnBeforeShow();
    BindBackButton(*this);
    BeginShow();
}

void DadIvuvARScreen::BeginShow() {
    StartRoutine(WaitForScene());
    StartHuntMusic();
}

namespace {

// Fades aSound to aVolume of its bank's volume over the cross-fade; a loop whose
// clip is still being made is not playing, and is not made here at once.
void FadeMusic(SoundManager& aSounds, const char* aSound, float aVolume) {
    // Without an audio engine the clip check is skipped. A sound the bank does not know is left
    // alone. The target is relative to the bank: for a bank volume of 0.8, aVolume 0 fades to
    // silence and 1 fades to 0.8, not to full volume.
    const eng::AudioEngine* engine = aSounds.GetWorld().TryGet<eng::AudioEngine>();
    if (engine && !engine->IsClipReady(aSound)) return;
    if (const SoundInfo* sound = aSounds.FindSound(aSound))
        aSounds.SetVolume(aSound, sound->m_Volume * aVolume, false, DadIvuvARScreen::MUSIC_CROSS_FADE_SECONDS);
}

}  // namespace

// Asks for the clip, then tries to play it at once. If it is not ready, mHuntMusicWaiting stays
// set and OnUpdate tries again each frame.
void DadIvuvARScreen::StartHuntMusic() {
    if (!SoundManager::IsInstantiated()) return;
    FadeMusic(*SoundManager::Instance(), MENU_MUSIC, 0.0f);
    if (eng::AudioEngine* engine = GetWorld().TryGet<eng::AudioEngine>()) engine->PrepareClip(HUNT_MUSIC);
    mHuntMusicWaiting = true;
    PlayHuntMusicWhenMade();
}

void DadIvuvARScreen::PlayHuntMusicWhenMade() {
    const eng::AudioEngine* engine = GetWorld().TryGet<eng::AudioEngine>();
    if (engine && !engine->IsClipReady(HUNT_MUSIC)) return;
    mHuntMusicWaiting = false;
    if (!SoundManager::IsInstantiated()) return;
    SoundManager& sounds = *SoundManager::Instance();
    // Only a loop that is not playing is started. One left running silently by an earlier hunt is
    // just faded up, which keeps its position.
    if (!sounds.IsPlaying(HUNT_MUSIC)) {
        sounds.Play(HUNT_MUSIC);
        sounds.SetVolume(HUNT_MUSIC, 0.0f, false, 0.0f);  // from silence, before it is first heard
    }
    FadeMusic(sounds, HUNT_MUSIC, 1.0f);
}

void DadIvuvARScreen::OnUpdate() {
    if (mHuntMusicWaiting) PlayHuntMusicWhenMade();
}

void DadIvuvARScreen::OnHide(bool aBackward) {
    BeginHide();
    BaseAppScreen::OnHide(aBackward);
}

void DadIvuvARScreen::OnBeforeHide() {
    BeginHide();
    UnbindBackButton(*this);
    BaseAppScreen::OnBeforeHide();
}

// Mirrors StartHuntMusic: the hunt's loop fades to silence while the menus' loop returns to its
// bank volume. Neither is stopped.
void DadIvuvARScreen::BeginHide() {
    HideIfShown(EScreen::HUDCollectionMenu);
    mHuntMusicWaiting = false;  // a loop made after the hunt closed waits for the next hunt
    if (!SoundManager::IsInstantiated()) return;
    FadeMusic(*SoundManager::Instance(), HUNT_MUSIC, 0.0f);
    FadeMusic(*SoundManager::Instance(), MENU_MUSIC, 1.0f);
}

void DadIvuvARScreen::OnBtnClickBack() {
    HideIfShown(EScreen::HUDCollectionMenu);
    ShowUnlessShown(EScreen::TransitionLoading);
    PostAudioEvent(GetObject(), BUTTON_SOUND);
    if (EventManager::IsInstantiated()) EventManager::Instance()->Dispatch(EGlobalEvent::OnReturnToMainMenu);
    BaseAppScreen::OnBtnClickBack();
}

void DadIvuvARScreen::OnHelp() {
    PostAudioEvent(GetObject(), BUTTON_SOUND);
    if (ScreenManager::IsInstantiated())
        ScreenManager::Instance()->ShowWithParameter(EScreen::TutoPopup, tutoID, EScreenHistory::Register);
}

// Polls at the end of each frame until the sky scene is loaded. With an empty station name no sky
// is created, but the loading cover still goes and the first message still comes.
eng::Routine DadIvuvARScreen::WaitForScene() {
    while (!GetWorld().IsSceneLoaded(SKY_SCENE)) co_await eng::WaitEndOfFrame{};
    GetWorld().SetActiveScene(SKY_SCENE);
    if (!strData.empty()) {
        const IGameService* game = FindService<IGameService>();
        SkyStation::CreateStationSky(strData, SkyStation::StationDataIn(game ? game->GetStationMap() : nullptr,
                                                                        GetWorld().GetContent()));
    }
    HideIfShown(EScreen::TransitionLoading);
    // Its own routine: this one ends here, the message must not end with it.
    mMessage = StartRoutine(MessageRoutine(GetWorld().GetLocalization().Translate(ReadyTerm())));
}

const char* DadIvuvARScreen::ReadyTerm() {
    struct DragHint {
        bool shown = false;
    };
    // The flag is kept with the world, not the screen, so a screen created for a later hunt still
    // finds it set. Without a gyroscope the first call gives the drag hint and later calls give
    // the ready term.
    DragHint& hint = GetWorld().Local<DragHint>();
    if (hint.shown || GetWorld().GetGyroscope().IsPresent()) return READY_TERM;
    hint.shown = true;
    return DRAG_HINT_TERM;
}

// Stopping the older routine first matters: left running, its timer would close the new message
// too early. mShownMessage is cleared because the new text may still have to wait before it is up.
void DadIvuvARScreen::StartMessage(const std::string& aText) {
    StopAllRoutines();
    mShownMessage.clear();
    mHeldMessage.clear();  // the newer message replaces a held one
    mMessage = StartRoutine(MessageRoutine(aText));
}

// The text is taken by value because the routine outlives the call that started it, and a
// reference could dangle across the waits. The first loop holds the message back while
// notifications forbid it or the menu is open. With the default lifetime of 5 seconds, the panel
// starts closing after 5 and the scan frame may return after 5.5.
eng::Routine DadIvuvARScreen::MessageRoutine(std::string aText) {
    while (!canShowMessage || mMenuOpen) co_await eng::WaitNextFrame{};
    showingMessage = true;
    HideScanFrame();
    if (eng::Text* label = messagingText.Get()) label->SetText(aText);
    if (eng::Animator* a = animator.Get()) a->SetBool("Messaging_Actived", true);
    mShownMessage = aText;
    co_await eng::WaitSeconds{messagingLifetime};
    // Cleared before the closing animation, so a menu opened during that last half second does not
    // hold a message whose time is already over.
    mShownMessage.clear();
    if (eng::Animator* a = animator.Get()) a->SetBool("Messaging_Actived", false);
    co_await eng::WaitSeconds{MESSAGE_CLOSING_SECONDS};
    showingMessage = false;
    ShowScanFrame();
}

// The stopped routine never reaches its own closing steps, so they are done here without the
// closing wait. showingMessage must be false before ShowScanFrame, which otherwise returns early.
void DadIvuvARScreen::HideMessage() {
    StopRoutine(mMessage);
    mShownMessage.clear();
    if (eng::Animator* a = animator.Get()) a->SetBool("Messaging_Actived", false);
    showingMessage = false;
    ShowScanFrame();
}

// The frame needs both the message and the arrow gone. Each of them calls this as it leaves, and
// the last one to go brings the frame back.
void DadIvuvARScreen::ShowScanFrame() {
    if (showingMessage || mArrowShown) return;
    if (eng::Animator* a = animator.Get()) a->SetBool("Gyro_Actived", true);
}

void DadIvuvARScreen::HideScanFrame() {
    if (eng::Animator* a = animator.Get()) a->SetBool("Gyro_Actived", false);
}

void DadIvuvARScreen::ShowArrow() {
    if (eng::Animator* a = animator.Get()) {
        a->ResetTrigger("Arrow_Up_Out");  // one left unconsumed would send the arrow straight out
        a->SetTrigger("Arrow_Up_In");
    }
    mArrowShown = true;
    HideScanFrame();
}

void DadIvuvARScreen::HideArrow() {
    if (eng::Animator* a = animator.Get()) {
        a->ResetTrigger("Arrow_Up_In");
        a->SetTrigger("Arrow_Up_Out");
    }
    // Cleared before the call below, or ShowScanFrame would still see the arrow and leave the
    // frame hidden.
    mArrowShown = false;
    ShowScanFrame();
}

// A reveal drops the held message as well as the visible one, so closing the menu later does not
// bring back old text.
void DadIvuvARScreen::OnScanning() {
    StartScanningEffect();
    mHeldMessage.clear();
    HideMessage();
}

// The menu opens over the panel's place, which would stick out above it.
void DadIvuvARScreen::OnMenuOpened() {
    mMenuOpen = true;
    if (mShownMessage.empty()) return;
    // Must be copied before HideMessage, which clears mShownMessage. With no text up, nothing is
    // held, and a message still waiting goes on waiting in its routine.
    mHeldMessage = mShownMessage;
    HideMessage();
}

void DadIvuvARScreen::OnMenuClosed() {
    mMenuOpen = false;
    if (mHeldMessage.empty()) return;
    // StartMessage clears mHeldMessage before it uses its argument. Moving the text out first
    // gives it a separate string; passing the member itself would show an empty message.
    StartMessage(std::exchange(mHeldMessage, std::string()));
}

// The copy is parented to the scan frame's panel and centred on it. Only its particle system is
// remembered, for StopScanningEffect.
void DadIvuvARScreen::StartScanningEffect() {
    if (!effectTemplate || !gyroFramePNL) return;
    eng::SceneObject* copy = GetWorld().Instantiate(*effectTemplate, gyroFramePNL.Get());
    if (!copy) return;
    copy->SetLocalPosition(eng::Vector3::Zero());
    scanningEffect = copy->GetComponentInChildren<eng::ParticleSystem>();
}

void DadIvuvARScreen::StopScanningEffect() {
    // Ends the looping instead of destroying the copy, so the current cycle can play out. The
    // reference is dropped, and the next scan makes its own copy.
    if (eng::ParticleSystem* effect = scanningEffect.Get()) effect->SetLooping(false);
    scanningEffect = nullptr;
}

}  // namespace game

/*
 * Runs the top-level state machine and offers timing helpers to the rest of the game. Init builds
 * the machine and enters Start; from then on OnUpdate drives the current state, and SetState swaps
 * it for a freshly made one. Pausing goes out over the event bus, and screen transitions come in
 * through a listener that has to be registered once and taken back on destruction. The delayed
 * calls wrap a callback in a routine of this component, while a delay of zero or less runs it
 * inside the caller.
 */
#include "game/flow/Game.h"

#include "game/flow/Managers.h"
#include "engine/core/Log.h"
#include "engine/device/Gyroscope.h"
#include "engine/world/World.h"
#include "game/base/FindService.h"
#include "game/base/FloatText.h"
#include "game/base/GameServices.h"
#include "game/base/SkyTypes.h"
#include "game/flow/GameStateMain.h"
#include "game/flow/GameStateStart.h"
#include "game/sky/SpriteMaps.h"
#include "game/sky/StationMap.h"
#include "game/events/EventManager.h"
#include "game/save/SaveManager.h"



namespace game {

// Binds only the authored members; state of the run, such as the pause and contest flags, stays
// out.
void Game::Describe(eng::Fields<Game>& f) {
    f.Field("spriteFoundMap", &Game::spriteFoundMap);
    f.Field("spriteHiddenMap", &Game::spriteHiddenMap);
    f.Field("stationMap", &Game::stationMap);
    f.Field("spriteSnowFlakeMap", &Game::spriteSnowFlakeMap);
    f.Field("NoContest", &Game::NoContest);
    f.Field("daysBeforeToUnlock", &Game::daysBeforeToUnlock);
    f.Field("daysAfterToLock", &Game::daysAfterToLock);
    f.Field("tutoSpriteArray", &Game::tutoSpriteArray);
}

bool Game::AreManagersReady() const { return Managers::IsReady(); }

void Game::Init() {
    eng::Gyroscope& gyroscope = GetWorld().GetGyroscope();
    if (gyroscope.IsPresent()) gyroscope.SetEnabled(true);
    // The machine must exist before SetState, which returns without doing anything when there is
    // none, so the game would never enter Start.
    mStateMachine = std::make_unique<FSMAutomata>();
    SetState(EGameState::Start);
    GetWorld().SetTargetFrameRate(30);
}

void Game::OnUpdate() {
    // There is no machine until Init has run.
    if (mStateMachine) mStateMachine->Update();
}

void Game::OnApplicationQuit() {
    // Quitting before the managers exist saves nothing.
    if (SaveManager::IsInstantiated()) SaveManager::Instance()->Save();
}

// A phone page that goes to the background may never come back (the tab is
// closed, the browser ends it): what was played is written as it leaves.
void Game::OnApplicationPause(bool aPaused) {
    // Saves only on the way to the background; coming back, with aPaused false, writes nothing.
    if (aPaused && SaveManager::IsInstantiated()) SaveManager::Instance()->Save();
}

// The screen service was given a reference to this object, so it has to be taken back before the
// object goes.
void Game::OnSingletonDestroy() { UnregisterTransitionEvent(); }

// Makes a new state object on each call. Setup has no state class here and gives null, which
// SetState takes as a request to keep the current state.
std::shared_ptr<IFSMState> Game::CreateState(EGameState aState) {
    switch (aState) {
        case EGameState::Main: return std::make_shared<GameStateMain>(this);
        case EGameState::Start: return std::make_shared<GameStateStart>(this);
        default: return nullptr;
    }
}

void Game::SetState(EGameState aState) {
    if (!mStateMachine) return;
    if (std::shared_ptr<IFSMState> state = CreateState(aState)) mStateMachine->ChangeState(std::move(state));
}

void Game::SetPause(bool aIsPaused) {
    // Stored before the dispatch, so a listener that asks IsPaused during the event already sees
    // the new value.
    mIsPaused = aIsPaused;
    if (EventManager* events = EventManager::Instance()) events->Dispatch<EGlobalEvent::OnGamePaused>(aIsPaused);
}

// Any picture other than Found or Hidden reads the snowflake map. The casts give the three map
// types one common type, which the conditional expression needs. A map that is not set, or one
// without the constellation, yields an empty string.
std::string Game::ConstellationSprite(EConstellation aConstellation, EConstellationPicture aPicture) const {
    const SpriteMap* map = aPicture == EConstellationPicture::Found    ? static_cast<const SpriteMap*>(spriteFoundMap)
                           : aPicture == EConstellationPicture::Hidden ? static_cast<const SpriteMap*>(spriteHiddenMap)
                                                                       : static_cast<const SpriteMap*>(spriteSnowFlakeMap);
    return map && map->Contains(aConstellation) ? (*map)[aConstellation] : std::string();
}

bool Game::IsChristmasTime() const {
    // With the default 8 and 1 the window runs from 17 December up to and including 25 December.
    return IsInChristmasWindow(GetWorld().GetClock().Now(), daysBeforeToUnlock, daysAfterToLock);
}

void Game::RegisterTransitionEvent() {
    IScreenService* screens = FindService<IScreenService>();
    // The flag keeps a second call from adding the listener twice. Without a screen service it
    // stays false, so a later call can still register.
    if (!screens || mTransitionsRegistered) return;
    screens->AddTransitionListener(*this);
    mTransitionsRegistered = true;
}

void Game::UnregisterTransitionEvent() {
    if (!mTransitionsRegistered) return;
    // Cleared even if the screen service has already gone, so that a later registration with a new
    // one is not refused.
    mTransitionsRegistered = false;
    if (IScreenService* screens = FindService<IScreenService>()) screens->RemoveTransitionListener(*this);
}

void Game::OnScreenShow(const std::string& aSoundTransitionIn) {
    // An empty name means the screen has no transition sound.
    if (aSoundTransitionIn.empty()) return;
    if (ISoundService* sound = FindService<ISoundService>()) sound->Play(aSoundTransitionIn);
}

void Game::OnScreenHide(const std::string& aSoundTransitionOut) {
    if (aSoundTransitionOut.empty()) return;
    if (ISoundService* sound = FindService<ISoundService>()) sound->Play(aSoundTransitionOut);
}

// ---------------------------------------------------------------- delayed calls

eng::Routine Game::CallAfterFrames(Method aMethod, int aFrames) {
    for (int i = 0; i < aFrames; ++i) co_await eng::WaitNextFrame{};
    aMethod();
}

eng::Routine Game::CallAfterSeconds(Method aMethod, float aSeconds) {
    co_await eng::WaitSeconds{aSeconds};
    aMethod();
}

eng::Routine Game::CallAfterEndsOfFrame(Method aMethod, int aEnds) {
    for (int i = 0; i < aEnds; ++i) co_await eng::WaitEndOfFrame{};
    aMethod();
}

eng::RoutineHandle Game::DelayCall(Method aMethod) { return StartRoutine(CallAfterFrames(std::move(aMethod), 1)); }

eng::RoutineHandle Game::DelayCall(MethodWithArgs aMethod, EventArgs aArgs) {
    // The arguments travel inside the closure until the call, which turns this form into the plain
    // one.
    return DelayCall([method = std::move(aMethod), args = std::move(aArgs)] { method(args); });
}

eng::RoutineHandle Game::DelayCall(Method aMethod, float aDelayInSeconds) {
    if (aDelayInSeconds <= 0) {
        // Runs before DelayCall returns, so the caller must be ready for the callback's effects at
        // this point.
        aMethod();
        return {};
    }
    return StartRoutine(CallAfterSeconds(std::move(aMethod), aDelayInSeconds));
}

eng::RoutineHandle Game::DelayCall(MethodWithArgs aMethod, EventArgs aArgs, float aDelayInSeconds) {
    return DelayCall([method = std::move(aMethod), args = std::move(aArgs)] { method(args); }, aDelayInSeconds);
}

eng::RoutineHandle Game::DelayCallFrame(Method aMethod, int aDelayInFrames) {
    if (aDelayInFrames <= 0) {
        aMethod();
        return {};
    }
    // The extra one counts the end of the current frame: a delay of 2 waits for three ends of
    // frame when called before this frame's end.
    return StartRoutine(CallAfterEndsOfFrame(std::move(aMethod), aDelayInFrames + 1));
}

eng::RoutineHandle Game::DelayCallFrame(MethodWithArgs aMethod, EventArgs aArgs, int aDelayInFrames) {
    if (aDelayInFrames <= 0) {
        aMethod(aArgs);
        return {};
    }
    // Counts frames, not ends of frame, and adds none: a delay of 2 waits for two frames, where
    // the form without arguments waits for three ends of frame.
    return StartRoutine(
        CallAfterFrames([method = std::move(aMethod), args = std::move(aArgs)] { method(args); }, aDelayInFrames));
}

eng::Routine Game::Wait(float aDelay) {
    eng::Log::Info("ApplicationManager::Wait " + FloatText(aDelay) + " sec");
    // Real time, so a changed time scale does not stretch or shorten the wait.
    co_await eng::WaitRealSeconds{aDelay};
}

eng::Routine Game::WaitFrame(int aFrame) {
    eng::Log::Info("ApplicationManager::Wait " + std::to_string(aFrame) + " frame");
    co_await eng::WaitFrames{aFrame};
}

}  // namespace game

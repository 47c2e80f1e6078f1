/*
 * Takes the game from launch to the main state through a local machine: TitleLoad, ManagersLoad,
 * LaunchComplete. The constructor registers the callbacks, OnEnter starts the first step, and each
 * step's update polls its own operation and moves on when that is done, so no step blocks a frame.
 * The last step asks the Game for Main, and OnExit then takes down what the start-up used.
 */
#include "game/flow/GameStateStart.h"

#include "engine/world/World.h"
#include "game/base/FindService.h"
#include "game/flow/Game.h"
#include "game/base/GameServices.h"
#include "game/flow/Managers.h"
#include "game/events/EventManager.h"
#include "game/save/SaveManager.h"

namespace game {

const char* LaunchStateName(GameStateStart::LaunchState aState) {
    switch (aState) {
        case GameStateStart::LaunchState::None: return "None";
        case GameStateStart::LaunchState::TitleLoad: return "TitleLoad";
        case GameStateStart::LaunchState::ManagersLoad: return "ManagersLoad";
        case GameStateStart::LaunchState::LaunchComplete: return "LaunchComplete";
    }
    return "";
}

GameStateStart::GameStateStart(Game* aGame)
    : GameState("Start"), mLocalStateMachine(std::make_shared<StateMachine>()), mGame(aGame) {
    StateMachine& machine = *mLocalStateMachine;
    machine.Register(LaunchState::TitleLoad, EStateAction::OnEnter, [this] { OnStateTitleLoadEnter(); });
    machine.Register(LaunchState::TitleLoad, EStateAction::Update, [this] { OnStateTitleLoadUpdate(); });
    machine.Register(LaunchState::ManagersLoad, EStateAction::Update, [this] { OnStateManagersLoadUpdate(); });
    machine.Register(LaunchState::LaunchComplete, EStateAction::Update, [this] { OnStateLaunchCompleteUpdate(); });
    machine.StateChanged.Add(
        [](int aState) { TraceState("Start", LaunchStateName(static_cast<LaunchState>(aState))); });
}

GameStateStart::LaunchState GameStateStart::GetLaunchState() const {
    return mLocalStateMachine ? static_cast<LaunchState>(mLocalStateMachine->State) : LaunchState::None;
}

void GameStateStart::OnEnter() {
    eng::World& world = mGame->GetWorld();
    world.SetSleepTimeout(eng::Time::NEVER_SLEEP);
    // Taken before any loading starts, so the time spent loading counts towards the minimum title
    // time.
    mInitialTime = static_cast<float>(world.GetTime().realtimeSinceStartup);
    mLocalStateMachine->ChangeState(LaunchState::TitleLoad);
}

void GameStateStart::OnUpdate() {
    if (const std::shared_ptr<StateMachine> machine = mLocalStateMachine) machine->Update();
}

void GameStateStart::OnStateTitleLoadEnter() {
    mAsyncTitleLoadOperation = mGame->GetWorld().LoadSceneAsync(MAIN_SCENE);
    mGame->StartChildRoutine(ShowTitleLoadingScreen());
}

eng::Routine GameStateStart::ShowTitleLoadingScreen() {
    IScreenService* screens = nullptr;
    while (!(screens = FindService<IScreenService>())) co_await eng::WaitNextFrame{};
    screens->ShowTitleLoading();
}

void GameStateStart::OnStateTitleLoadUpdate() {
    if (mAsyncTitleLoadOperation && mAsyncTitleLoadOperation->IsDone())
        mLocalStateMachine->ChangeState(LaunchState::ManagersLoad);
}

// Runs every frame of the step. It waits until the Managers component has started, then begins the
// load on one call and polls it on later ones; the stored record tells the two apart, so the load
// and OnLoadingStarted happen once.
void GameStateStart::OnStateManagersLoadUpdate() {
    if (!Managers::IsReady()) return;
    if (!mAsyncManagersLoadInfo) {
        mAsyncManagersLoadInfo = Managers::LoadAsync(true);
        if (EventManager* events = EventManager::Instance()) events->Dispatch<EGlobalEvent::OnLoadingStarted>();
    } else if (mAsyncManagersLoadInfo->IsDone()) {
        mLocalStateMachine->ChangeState(LaunchState::LaunchComplete);
    }
}

void GameStateStart::OnStateLaunchCompleteUpdate() {
    if (EventManager* events = EventManager::Instance()) events->Dispatch<EGlobalEvent::OnLoadingEnded>();
    const double elapsed = mGame->GetWorld().GetTime().realtimeSinceStartup - mInitialTime;
    // If loading took 1.5 seconds, the title stays for about half a second more; if it took 5, the
    // state moves on at the first update.
    if (elapsed <= MINIMUM_TITLE_SCREEN_DURATION) return;
    if (SaveManager::IsInstantiated()) {
        SaveManager* save = SaveManager::Instance();
        // Loading comes first because the expiry check works on the loaded record. Without a save
        // manager the game goes on to Main with nothing loaded.
        save->Load();
        save->GetUserSave().ValidateExpiration(mGame->GetWorld().GetClock());  // finds older than their time go
    }
    mGame->SetState(Game::EGameState::Main);
}

void GameStateStart::OnExit() {
    eng::World& world = mGame->GetWorld();
    // Checked first because the start scene may already be gone.
    if (world.IsSceneLoaded(START_SCENE)) world.UnloadSceneAsync(START_SCENE);
    // The callbacks are cleared before the pointer is dropped, since OnUpdate may still hold the
    // machine at this moment.
    if (mLocalStateMachine) mLocalStateMachine->Clear();
    mLocalStateMachine.reset();
    mAsyncTitleLoadOperation.reset();
}

}  // namespace game

/*
 * Runs the main state around a local machine that OnEnter builds anew and OnUpdate drives. Entry
 * wires sound and screens together, shows the main screens and goes straight to Menus. Scene
 * switches are separate from that machine: OnTrainingRequested hands a static routine to the Game,
 * which runs it over several frames without touching this state.
 */
#include "game/flow/GameStateMain.h"
#include "engine/core/Log.h"
#include "engine/loc/Localization.h"
#include "engine/world/World.h"
#include "game/base/FindService.h"
#include "game/base/FloatText.h"
#include "game/flow/Game.h"
#include "game/base/GameServices.h"


namespace game {

const char* MainStateName(GameStateMain::EState aState) {
    switch (aState) {
        case GameStateMain::EState::FirstSetup: return "FirstSetup";
        case GameStateMain::EState::Menus: return "Menus";
        case GameStateMain::EState::GameLoading: return "GameLoading";
        case GameStateMain::EState::Gameplay: return "Gameplay";
    }
    return "";
}

GameStateMain::GameStateMain(Game* aGame) : GameState("Main"), mGame(aGame) {}

GameStateMain::EState GameStateMain::GetLocalState() const {
    // Before OnEnter there is no machine, and the answer is then FirstSetup.
    return mStateMachine ? static_cast<EState>(mStateMachine->State) : EState::FirstSetup;
}

void GameStateMain::OnEnter() {
    mStateMachine = std::make_shared<StateMachine>();
    StateMachine& machine = *mStateMachine;
    machine.Register(EState::FirstSetup, EStateAction::OnEnter, [this] { OnFirstSetupEnter(); });
    // Menus, GameLoading and Gameplay have nothing to do on entry.
    machine.Register(EState::Menus, EStateAction::OnEnter, nullptr);
    machine.Register(EState::GameLoading, EStateAction::OnEnter, nullptr);
    machine.Register(EState::Gameplay, EStateAction::OnEnter, nullptr);
    // Added before the first ChangeState, so that the move to Menus is traced too.
    machine.StateChanged.Add([](int aState) { TraceState("Main", MainStateName(static_cast<EState>(aState))); });

    IScreenService* screens = FindService<IScreenService>();
    if (ISoundService* sound = FindService<ISoundService>(); sound && screens)
        sound->AttachAudioListener(screens->GetScreenCameraObject());
    // Registered before the main screens are shown, so that the Game is already listening when
    // they appear.
    mGame->RegisterTransitionEvent();
    if (screens) screens->ShowMainScreens();
    machine.ChangeState(EState::Menus);
}

void GameStateMain::OnUpdate() {
    // The local copy keeps the machine alive until Update returns, even if a callback replaces or
    // drops the member.
    if (const std::shared_ptr<StateMachine> machine = mStateMachine) machine->Update();
}

void GameStateMain::OnFirstSetupEnter() { mStateMachine->ChangeState(EState::Menus); }

void GameStateMain::SetLanguage(UserSave*) {
    eng::World* world = eng::World::Current();
    if (!world) return;
    eng::Localization& localization = world->GetLocalization();
    localization.SetCurrentLanguage(localization.CodeOfLanguage(eng::Localization::SystemLanguageName()));
}

void GameStateMain::OnTrainingRequested(unsigned, std::string aSceneToLoad, std::string aSceneToUnload) {
    mGame->StartChildRoutine(DoLoadTrainingScene(std::move(aSceneToLoad), std::move(aSceneToUnload)));
}

// The scene names are taken by value so that they stay valid across the waits.
eng::Routine GameStateMain::DoLoadTrainingScene(std::string aSceneToLoad, std::string aSceneToUnload) {
    eng::World* world = eng::World::Current();
    co_await eng::WaitNextFrame{};
    auto load = world->LoadSceneAsync(aSceneToLoad);
    load->SetAllowSceneActivation(false);
    // Activation is held back here, so the loop leaves at 0.9 instead of waiting for IsDone. The
    // new scene is activated a frame later.
    while (!load->IsDone() && load->Progress() < 0.9f) {
        eng::Log::Info("Loading scene " + aSceneToLoad + ", progression = " + FloatText(load->Progress()));
        co_await eng::WaitNextFrame{};
    }
    co_await eng::WaitNextFrame{};
    load->SetAllowSceneActivation(true);
    while (!load->IsDone()) co_await eng::WaitNextFrame{};
    // The new scene becomes the active one before the old one is unloaded, so the active scene is
    // not the one being removed.
    world->SetActiveScene(aSceneToLoad);
    co_await eng::WaitNextFrame{};
    if (!aSceneToUnload.empty()) {
        auto unload = world->UnloadSceneAsync(aSceneToUnload);
        while (!unload->IsDone()) co_await eng::WaitNextFrame{};
    }
}

}  // namespace game

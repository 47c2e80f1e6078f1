#pragma once
// The main state: the menus, from which the screens and the global events
// drive the game.
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/flow/GameState.h"
#include "game/base/StateMachine.h"

namespace game {

class Game;
class UserSave;

class GameStateMain : public GameState {
public:
    enum class EState { FirstSetup = 0, Menus = 1, GameLoading = 2, Gameplay = 3 };

    explicit GameStateMain(Game* aGame);

    void OnEnter() override;
    void OnUpdate() override;

    // Switches scenes (the gear identifier is not used): loads aSceneToLoad,
    // makes it active, then unloads aSceneToUnload when one is named.
    void OnTrainingRequested(unsigned aSelectedGearId, std::string aSceneToLoad, std::string aSceneToUnload);

    // Sets the current language to the code the localization gives for the
    // device's system language (the record is not used).
    void SetLanguage(UserSave* aUserSave);

    EState GetLocalState() const;

private:
    void OnFirstSetupEnter();
    // Takes no state: it runs on the Game.
    static eng::Routine DoLoadTrainingScene(std::string aSceneToLoad, std::string aSceneToUnload);

    eng::Ref<Game> mGame;
    std::shared_ptr<StateMachine> mStateMachine;
};

const char* MainStateName(GameStateMain::EState aState);

}  // namespace game

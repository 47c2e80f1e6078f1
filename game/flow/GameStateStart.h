#pragma once
// The start of the game: the title screen, the main scene, the managers one
// a frame, then, once the title has shown for long enough, the save and the
// main state.
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "game/flow/AsyncManagersLoadInfo.h"
#include "game/flow/GameState.h"
#include "game/base/StateMachine.h"

namespace game {

class Game;

class GameStateStart : public GameState {
public:
    enum class LaunchState { None = 0, TitleLoad = 1, ManagersLoad = 2, LaunchComplete = 3 };
    static constexpr float MINIMUM_TITLE_SCREEN_DURATION = 2.0f;  // seconds of real time
    static constexpr const char* MAIN_SCENE = "MainScene";
    static constexpr const char* START_SCENE = "ApplicationStartup";

    explicit GameStateStart(Game* aGame);

    void OnEnter() override;
    void OnExit() override;
    void OnUpdate() override;

    LaunchState GetLaunchState() const;

private:
    void OnStateTitleLoadEnter();
    void OnStateTitleLoadUpdate();
    void OnStateManagersLoadUpdate();
    void OnStateLaunchCompleteUpdate();
    // Takes no state: it runs on the Game and may outlive this state.
    static eng::Routine ShowTitleLoadingScreen();

    // Shared: the machine may be dropped (on exit) while it runs its own update.
    std::shared_ptr<StateMachine> mLocalStateMachine;
    eng::Ref<Game> mGame;
    std::shared_ptr<eng::SceneOperation> mAsyncTitleLoadOperation;
    std::shared_ptr<AsyncManagersLoadInfo> mAsyncManagersLoadInfo;
    float mInitialTime = 0;
};

const char* LaunchStateName(GameStateStart::LaunchState aState);

}  // namespace game

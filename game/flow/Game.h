#pragma once
// The application's root component, in the first scene: it owns the top-level
// automaton (Start, then Main), drives the start-up, saves at quit and when the
// application goes to the background (a minimised window, a hidden page), plays the
// screen transition sounds, holds the game-wide authored data and offers
// delayed calls and waits to the plain objects of the game (its states run
// their routines here).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "game/base/FSMAutomata.h"
#include "game/base/GameServices.h"
#include "game/base/SceneSingleton.h"
#include "game/events/EventArgs.h"
#include "engine/scene/FieldsFwd.h"

namespace game {

// The maps' types come with the parts of the game that fill them.
class SpriteFoundMap;
class SpriteHiddenMap;
class StationMap;
class SpriteSnowFlakeMap;

class Game : public SceneSingleton<Game>, public IScreenTransitionListener, public IGameService {
public:
    enum class EGameState { Start = 0, Setup = 1, Main = 2 };
    using Method = std::function<void()>;
    using MethodWithArgs = std::function<void(const EventArgs&)>;

    // Changes the top-level state; Setup and unknown values do nothing.
    void SetState(EGameState aState);
    std::shared_ptr<IFSMState> CreateState(EGameState aState);
    FSMAutomata* GetStateMachine() const { return mStateMachine.get(); }

    // Stores the value and dispatches OnGamePaused with it.
    void SetPause(bool aIsPaused);
    bool IsPaused() const { return mIsPaused; }

    // Whether today lies in the yearly window around 25 December:
    // 25 Dec - daysBeforeToUnlock <= today < 25 Dec + daysAfterToLock (days of the year).
    bool IsChristmasTime() const override;

    // The screen transition sounds, while a screen manager exists.
    void RegisterTransitionEvent();
    void UnregisterTransitionEvent();
    // Called with the shown screen's transition-in sound, or the hidden one's
    // transition-out sound; plays it through the sound manager, if any.
    void OnScreenShow(const std::string& aSoundTransitionIn) override;
    void OnScreenHide(const std::string& aSoundTransitionOut) override;

    // Delayed calls, run on this component. Those that call at once (a delay
    // of 0 or less) return an empty handle.
    eng::RoutineHandle DelayCall(Method aMethod);                              // the next frame
    eng::RoutineHandle DelayCall(MethodWithArgs aMethod, EventArgs aArgs);    // the next frame
    eng::RoutineHandle DelayCall(Method aMethod, float aDelayInSeconds);      // scaled time
    eng::RoutineHandle DelayCall(MethodWithArgs aMethod, EventArgs aArgs, float aDelayInSeconds);
    // aDelayInFrames + 1 ends of frame from now.
    eng::RoutineHandle DelayCallFrame(Method aMethod, int aDelayInFrames);
    // aDelayInFrames frames from now, at the start of that frame's routines.
    eng::RoutineHandle DelayCallFrame(MethodWithArgs aMethod, EventArgs aArgs, int aDelayInFrames);
    // Routines to await: real (unscaled) seconds, or frames.
    eng::Routine Wait(float aDelay);
    eng::Routine WaitFrame(int aFrame);
    // Runs a routine of a plain object on this component.
    template <class T>
    eng::RoutineHandle StartChildRoutine(eng::Task<T> aRoutine) {
        return StartRoutine(std::move(aRoutine));
    }

    const SpriteFoundMap* GetSpriteFoundMap() const { return spriteFoundMap; }
    const SpriteHiddenMap* GetSpriteHiddenMap() const { return spriteHiddenMap; }
    const StationMap* GetStationMap() const override { return stationMap; }
    const std::vector<std::string>& GetTutoSprites() const override { return tutoSpriteArray; }
    bool AreManagersReady() const override;
    const SpriteSnowFlakeMap* GetSpriteSnowFlakeMap() const { return spriteSnowFlakeMap; }
    std::string ConstellationSprite(EConstellation aConstellation, EConstellationPicture aPicture) const override;
    bool IsNoContest() const override { return NoContest; }
    // Contest gating flags of this run (not saved).
    bool FirstContestStepDone() const override { return mFirstContestStepDone; }
    void FirstContestStepDone(bool aDone) override { mFirstContestStepDone = aDone; }
    bool SecondContestStepDone() const override { return mSecondContestStepDone; }
    void SecondContestStepDone(bool aDone) override { mSecondContestStepDone = aDone; }

    static void Describe(eng::Fields<Game>& f);

    // Authored.
    const SpriteFoundMap* spriteFoundMap = nullptr;
    const SpriteHiddenMap* spriteHiddenMap = nullptr;
    const StationMap* stationMap = nullptr;
    const SpriteSnowFlakeMap* spriteSnowFlakeMap = nullptr;
    bool NoContest = false;
    int daysBeforeToUnlock = 8;
    int daysAfterToLock = 1;
    std::vector<std::string> tutoSpriteArray;  // the tutorial's page pictures, in page order

protected:
    void Init() override;
    void OnUpdate() override;
    void OnApplicationQuit() override;
    void OnApplicationPause(bool aPaused) override;
    void OnSingletonDestroy() override;

private:
    eng::Routine CallAfterFrames(Method aMethod, int aFrames);
    eng::Routine CallAfterSeconds(Method aMethod, float aSeconds);
    eng::Routine CallAfterEndsOfFrame(Method aMethod, int aEnds);

    std::unique_ptr<FSMAutomata> mStateMachine;
    bool mIsPaused = false;
    bool mFirstContestStepDone = false;
    bool mSecondContestStepDone = false;
    bool mTransitionsRegistered = false;
};

}  // namespace game

#pragma once
// What the game's start-up, its states and its transition sounds need from
// managers that other parts of the game provide (the screen and sound
// managers). A manager offers a service by implementing its interface; the
// game looks for it among the live components, so while a manager does not
// exist the step that needs it waits or is skipped, as each caller says
// (FindService, game/base/FindService.h).
#include <string>
#include <vector>

#include "game/base/SkyTypes.h"

namespace eng {
class SceneObject;
}  // namespace eng

namespace game {

// Told the transition sound of each screen shown or hidden (the game plays
// them). The listener is a live component.
class IScreenTransitionListener {
public:
    virtual ~IScreenTransitionListener() = default;
    virtual void OnScreenShow(const std::string& aSoundTransitionIn) = 0;
    virtual void OnScreenHide(const std::string& aSoundTransitionOut) = 0;
};

class IScreenService {
public:
    virtual ~IScreenService() = default;
    // Shows the title loading screen with no history, unless it is there already.
    virtual void ShowTitleLoading() = 0;
    // Shows the default background with no history, then the main menu registered in the history.
    virtual void ShowMainScreens() = 0;
    // The object of the screen camera (the audio listener goes there); none when there is no camera.
    virtual eng::SceneObject* GetScreenCameraObject() = 0;
    // From now on, call aListener.OnScreenShow / OnScreenHide with the transition
    // sound of each screen shown or hidden; and stop doing so.
    virtual void AddTransitionListener(IScreenTransitionListener& aListener) = 0;
    virtual void RemoveTransitionListener(IScreenTransitionListener& aListener) = 0;
};

class ISoundService {
public:
    virtual ~ISoundService() = default;
    virtual void Play(const std::string& aSound) = 0;
    virtual void AttachAudioListener(eng::SceneObject* aObject) = 0;
};

class StationMap;

// What the hunt screens and popups read and write of the game: its authored
// data, the contest steps of this run, and whether the managers are up.
class IGameService {
public:
    virtual ~IGameService() = default;
    virtual const StationMap* GetStationMap() const = 0;
    // The tutorial's page pictures, in page order.
    virtual const std::vector<std::string>& GetTutoSprites() const = 0;
    virtual bool FirstContestStepDone() const = 0;
    virtual void FirstContestStepDone(bool aDone) = 0;
    virtual bool SecondContestStepDone() const = 0;
    virtual void SecondContestStepDone(bool aDone) = 0;
    virtual bool AreManagersReady() const = 0;
    // Whether today lies in the game's days around 25 December (the collection counts 21 then).
    virtual bool IsChristmasTime() const { return false; }
    // The game's own switch off the big contest (the venue has one of its own).
    virtual bool IsNoContest() const { return false; }

    // Which of a constellation's pictures: once found, while hidden, as a snowflake.
    enum class EConstellationPicture { Found, Hidden, SnowFlake };
    // The picture's sprite name from the game's sprite maps; "" when the game has none.
    [[nodiscard]] virtual std::string ConstellationSprite(EConstellation /*aConstellation*/,
                                                          EConstellationPicture /*aPicture*/) const {
        return {};
    }
};

}  // namespace game

#pragma once
// One show or hide for one screen, or, for a group, for every screen the
// group asked for; a grouped command is ready once all its screens are there.
#include <set>
#include <vector>

#include "engine/core/Object.h"
#include "game/base/EScreen.h"

namespace game {

class BaseScreen;

enum class EScreenCommand { Show = 0, Hide = 1 };

class ScreenCommand {
public:
    ScreenCommand(EScreenCommand aCommand, EScreen aScreenId);       // grouped, waiting for aScreenId
    ScreenCommand(EScreenCommand aCommand, BaseScreen* aScreen);     // one screen, ready

    EScreenCommand Command() const { return mCommand; }
    BaseScreen* Screen() const { return mScreen.Get(); }
    // The screens still alive, in the order they were attached.
    std::vector<BaseScreen*> ScreenList() const;
    bool IsReady() const { return mIsReady && mScreenNeeded.empty(); }

    void AddToGroup(EScreen aScreenId);
    // Attaches a screen the group waits for; ignored otherwise.
    void LinkScreen(BaseScreen* aScreen);
    // Stops waiting for a screen that will never come (its creation failed).
    void GiveUp(EScreen aScreenId);
    // No screen of the command is in transition.
    bool IsTransitionEnd() const;

private:
    EScreenCommand mCommand;
    eng::Ref<BaseScreen> mScreen;
    std::vector<eng::Ref<BaseScreen>> mSubScreenList;
    std::set<EScreen> mScreenNeeded;
    bool mIsReady = false;  // together with nothing awaited: every screen is there
};

}  // namespace game

#pragma once
// Runs the screen manager's show and hide commands one at a time: the next
// command starts only once every screen of the current one has ended its
// transition. While a group is open, shows form one command and hides
// another; closing the group queues the hides first, then the shows once every
// grouped screen has been created.
#include <deque>
#include <map>
#include <memory>

#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/screens/ScreenCommand.h"

namespace game {

class ScreenCommandControl {
public:
    eng::Signal<BaseScreen*> OnCommandShow;
    eng::Signal<BaseScreen*> OnCommandHide;

    void SendCommand(EScreenCommand aCommandType, BaseScreen* aScreen);
    void PendingCommand(EScreenCommand aCommandType, EScreen aScreenId, BaseScreen* aScreen = nullptr);
    void FillPendingCommand(EScreenCommand aCommandType, BaseScreen* aScreen);
    // A grouped screen whose creation failed: the group stops waiting for it.
    void AbandonPending(EScreenCommand aCommandType, EScreen aScreenId);

    void BeginGroup() { mIsGrouped = true; }
    void EndGroup() { mIsGrouped = false; }
    bool IsGrouping() const { return mIsGrouped; }

    // A routine (the screen manager runs it) that moves the pending commands to the queue.
    eng::Routine SendPending();
    // Once a frame: starts the next command when the current one has ended.
    void ProcessCommand();

    bool InTransition() const { return mCurrentCommand && !mCurrentCommand->IsTransitionEnd(); }
    std::size_t QueuedCount() const { return mCommandQueue.size(); }

private:
    std::deque<std::shared_ptr<ScreenCommand>> mCommandQueue;
    std::map<EScreenCommand, std::shared_ptr<ScreenCommand>> mBatchingPendingCommand;
    std::shared_ptr<ScreenCommand> mCurrentCommand;
    bool mIsGrouped = false;
};

}  // namespace game

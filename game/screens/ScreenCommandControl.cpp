/*
 * Hands show and hide commands to the two signals in first-in, first-out order. Ungrouped commands
 * enter the queue directly; grouped ones gather in one pending command per type until SendPending
 * moves them over. ProcessCommand starts at most one command per call.
 */
#include "game/screens/ScreenCommandControl.h"

#include "game/screens/BaseScreen.h"

namespace game {

void ScreenCommandControl::SendCommand(EScreenCommand aCommandType, BaseScreen* aScreen) {
    mCommandQueue.push_back(std::make_shared<ScreenCommand>(aCommandType, aScreen));
}

void ScreenCommandControl::PendingCommand(EScreenCommand aCommandType, EScreen aScreenId, BaseScreen* aScreen) {
    // A hide brings its screen and is linked at once below; a show knows only the id and is linked
    // later through FillPendingCommand.
    if (auto it = mBatchingPendingCommand.find(aCommandType); it != mBatchingPendingCommand.end())
        it->second->AddToGroup(aScreenId);
    else
        mBatchingPendingCommand[aCommandType] = std::make_shared<ScreenCommand>(aCommandType, aScreenId);
    if (aScreen) FillPendingCommand(aCommandType, aScreen);
}

void ScreenCommandControl::FillPendingCommand(EScreenCommand aCommandType, BaseScreen* aScreen) {
    if (auto it = mBatchingPendingCommand.find(aCommandType); it != mBatchingPendingCommand.end())
        it->second->LinkScreen(aScreen);
}

void ScreenCommandControl::AbandonPending(EScreenCommand aCommandType, EScreen aScreenId) {
    if (auto it = mBatchingPendingCommand.find(aCommandType); it != mBatchingPendingCommand.end())
        it->second->GiveUp(aScreenId);
}

eng::Routine ScreenCommandControl::SendPending() {
    if (auto it = mBatchingPendingCommand.find(EScreenCommand::Hide); it != mBatchingPendingCommand.end()) {
        mCommandQueue.push_back(it->second);
        mBatchingPendingCommand.erase(it);
    }
    while (true) {
        // Looked up again after each wait, since the map can change between frames.
        auto it = mBatchingPendingCommand.find(EScreenCommand::Show);
        if (it == mBatchingPendingCommand.end()) co_return;
        // If every creation failed, nothing is awaited any more: the command is queued with an
        // empty list and ends without effect.
        if (it->second->IsReady()) {
            mCommandQueue.push_back(it->second);
            mBatchingPendingCommand.erase(it);
            co_return;
        }
        co_await eng::WaitNextFrame{};
    }
}

void ScreenCommandControl::ProcessCommand() {
    // A command is let go on a later call than the one that started it, even when its screens have
    // no transition.
    if (mCurrentCommand) {
        if (!mCurrentCommand->IsTransitionEnd()) return;
        mCurrentCommand.reset();
    }
    if (mCommandQueue.empty()) return;
    mCurrentCommand = mCommandQueue.front();
    mCommandQueue.pop_front();
    const auto& signal = mCurrentCommand->Command() == EScreenCommand::Show ? OnCommandShow : OnCommandHide;
    // Screens destroyed meanwhile are skipped.
    for (BaseScreen* screen : mCurrentCommand->ScreenList())
        if (signal.HasListeners()) signal.Invoke(screen);
}

}  // namespace game

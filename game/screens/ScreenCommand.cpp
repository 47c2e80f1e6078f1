/*
 * Keeps the screens a command acts on apart from the ids it still waits for. Linking moves an id
 * from the awaited set to the list, giving up only drops it, and readiness follows once the set is
 * empty.
 */
#include "game/screens/ScreenCommand.h"

#include "game/screens/BaseScreen.h"

namespace game {

ScreenCommand::ScreenCommand(EScreenCommand aCommand, EScreen aScreenId) : mCommand(aCommand), mIsReady(true) {
    mScreenNeeded.insert(aScreenId);
}

ScreenCommand::ScreenCommand(EScreenCommand aCommand, BaseScreen* aScreen)
    : mCommand(aCommand), mScreen(aScreen), mIsReady(true) {
    mSubScreenList.emplace_back(aScreen);
}

std::vector<BaseScreen*> ScreenCommand::ScreenList() const {
    std::vector<BaseScreen*> out;
    for (const auto& ref : mSubScreenList)
        if (BaseScreen* s = ref.Get()) out.push_back(s);
    return out;
}

void ScreenCommand::AddToGroup(EScreen aScreenId) { mScreenNeeded.insert(aScreenId); }

void ScreenCommand::LinkScreen(BaseScreen* aScreen) {
    // erase returns 0 for an id not awaited, so linking the same screen twice adds it once.
    if (!aScreen || !mScreenNeeded.erase(aScreen->ScreenId())) return;
    mSubScreenList.emplace_back(aScreen);
}

void ScreenCommand::GiveUp(EScreen aScreenId) { mScreenNeeded.erase(aScreenId); }

bool ScreenCommand::IsTransitionEnd() const {
    // A destroyed screen counts as finished and cannot hold up the queue.
    for (const auto& ref : mSubScreenList)
        if (const BaseScreen* s = ref.Get(); s && s->IsTransitionning()) return false;
    return true;
}

}  // namespace game

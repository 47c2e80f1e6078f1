/*
 * Maintains the back stack: the screen's mode picks the action, and the actual push goes through
 * InternalRegister. Reading the top of an empty stack throws, while removing from one is harmless.
 */
#include "game/screens/ScreenHistory.h"

#include <stdexcept>

namespace game {

void ScreenHistory::Register(const IBaseScreen& aScreen, const std::any& aParameters) {
    switch (aScreen.History()) {
        case EScreenHistory::Register: InternalRegister(aScreen.ScreenId(), aParameters); break;
        case EScreenHistory::ClearAndRegister:
            Clear();
            InternalRegister(aScreen.ScreenId(), aParameters);
            break;
        case EScreenHistory::Clear: Clear(); break;
        case EScreenHistory::None: break;
    }
}

void ScreenHistory::InternalRegister(EScreen aScreenId, const std::any& aParameters) {
    // Only the top is compared: showing A, A leaves one entry, but A, B, A leaves three.
    if (!mScreenStack.empty() && mScreenStack.back().mScreenId == aScreenId) return;
    mScreenStack.push_back({aScreenId, aParameters});
}

void ScreenHistory::Unregister() {
    if (!mScreenStack.empty()) mScreenStack.pop_back();
}

const ScreenHistory::SScreenInfo& ScreenHistory::Back() const {
    if (mScreenStack.empty()) throw std::logic_error("The history is empty!");
    return mScreenStack.back();
}

// Leaves the entry of aScreenId itself on top. If that screen is not in the stack, the stack ends
// up empty.
void ScreenHistory::PopUntil(EScreen aScreenId) {
    while (!mScreenStack.empty() && mScreenStack.back().mScreenId != aScreenId) mScreenStack.pop_back();
}

std::vector<ScreenHistory::SScreenInfo> ScreenHistory::HistoryList() const {
    return {mScreenStack.rbegin(), mScreenStack.rend()};
}

}  // namespace game

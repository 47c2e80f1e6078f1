#pragma once
// The back history: a stack of screens with the parameters they were shown
// with.
#include <any>
#include <vector>

#include "game/screens/ScreenInterfaces.h"

namespace game {

class ScreenHistory {
public:
    struct SScreenInfo {
        EScreen mScreenId = EScreen::Last;
        std::any mScreenParameters;
    };

    // By the screen's history mode: Register pushes it, ClearAndRegister
    // empties the stack first, Clear only empties it, None does nothing.
    void Register(const IBaseScreen& aScreen, const std::any& aParameters);
    // Pushes unless the top entry is already that screen (its parameters stay).
    void InternalRegister(EScreen aScreenId, const std::any& aParameters);
    void Unregister();
    bool HaveHistory() const { return !mScreenStack.empty(); }
    bool IsEmpty() const { return mScreenStack.empty(); }
    // The top entry, left in place; throws std::logic_error("The history is empty!") when empty.
    const SScreenInfo& Back() const;
    void Clear() { mScreenStack.clear(); }
    void PopUntil(EScreen aScreenId);
    // Top first.
    std::vector<SScreenInfo> HistoryList() const;

private:
    std::vector<SScreenInfo> mScreenStack;  // the top is the last element
};

}  // namespace game

#pragma once
// The buttons of one identifier type by identifier: each button at most
// once, each identifier mapped to at most one button (the last registered).
#include <map>
#include <set>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace game {

template <class T>
class BaseSmartButton;

template <class T>
class ButtonRegistry {
public:
    void Register(eng::Button* aButton, T aButtonId) {
        if (!aButton || !mButtonList.insert(aButton).second) return;
        mButtonMap[aButtonId] = aButton;
    }
    void Register(BaseSmartButton<T>* aButton);  // with its own id

    // A plain button: out of the set, and its map entry unless that is the default id's.
    void Unregister(eng::Button* aButton) {
        if (!mButtonList.erase(aButton)) return;
        for (auto it = mButtonMap.begin(); it != mButtonMap.end(); ++it)
            if (it->second == aButton) {
                if (it->first != T{}) mButtonMap.erase(it);
                return;
            }
    }
    void Unregister(T aButtonId) {
        auto it = mButtonMap.find(aButtonId);
        if (it == mButtonMap.end()) return;
        mButtonList.erase(it->second);
        mButtonMap.erase(it);
    }
    void Unregister(BaseSmartButton<T>* aButton);  // by its id

    // The button mapped to the id when it is a B, else none.
    template <class B = eng::Button>
    B* GetButton(T aButtonId) const {
        auto it = mButtonMap.find(aButtonId);
        return it == mButtonMap.end() ? nullptr : dynamic_cast<B*>(it->second);
    }
    std::vector<eng::Button*> GetButtons() const { return {mButtonList.begin(), mButtonList.end()}; }

private:
    std::set<eng::Button*> mButtonList;  // live buttons only: each leaves when destroyed
    std::map<T, eng::Button*> mButtonMap;
};

}  // namespace game

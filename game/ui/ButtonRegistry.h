#pragma once
// The buttons of one identifier type by identifier: each button at most
// once, each identifier mapped to at most one button (the last registered).
#include <algorithm>
#include <map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace game {

template <class T>
class BaseSmartButton;

// Buttons are held as weak references: a plain button destroyed without being
// unregistered reads as gone, and is never returned.
template <class T>
class ButtonRegistry {
public:
    void Register(eng::Button* aButton, T aButtonId) {
        if (!aButton) return;
        DropDead();
        if (Find(aButton) != mButtonList.end()) return;
        mButtonList.emplace_back(aButton);
        mButtonMap[aButtonId] = aButton;
    }
    void Register(BaseSmartButton<T>* aButton);  // with its own id

    // A plain button: out of the set, and its map entry unless that is the default id's.
    void Unregister(eng::Button* aButton) {
        if (!aButton) return;
        const auto found = Find(aButton);
        if (found == mButtonList.end()) return;
        mButtonList.erase(found);
        for (auto it = mButtonMap.begin(); it != mButtonMap.end(); ++it)
            if (it->second.Get() == aButton) {
                if (it->first != T{}) mButtonMap.erase(it);
                return;
            }
    }
    void Unregister(T aButtonId) {
        auto it = mButtonMap.find(aButtonId);
        if (it == mButtonMap.end()) return;
        if (eng::Button* button = it->second.Get()) {
            const auto found = Find(button);
            if (found != mButtonList.end()) mButtonList.erase(found);
        }
        mButtonMap.erase(it);
    }
    void Unregister(BaseSmartButton<T>* aButton);  // by its id

    // The live button mapped to the id when it is a B, else none.
    template <class B = eng::Button>
    [[nodiscard]] B* GetButton(T aButtonId) const {
        auto it = mButtonMap.find(aButtonId);
        return it == mButtonMap.end() ? nullptr : dynamic_cast<B*>(it->second.Get());
    }
    // The live buttons.
    [[nodiscard]] std::vector<eng::Button*> GetButtons() const {
        std::vector<eng::Button*> out;
        for (const eng::Ref<eng::Button>& button : mButtonList)
            if (eng::Button* live = button.Get()) out.push_back(live);
        return out;
    }

private:
    typename std::vector<eng::Ref<eng::Button>>::iterator Find(eng::Button* aButton) {
        return std::find_if(mButtonList.begin(), mButtonList.end(),
                            [aButton](const eng::Ref<eng::Button>& aEntry) { return aEntry.Get() == aButton; });
    }
    void DropDead() {
        std::erase_if(mButtonList, [](const eng::Ref<eng::Button>& aEntry) { return aEntry.IsNone(); });
        std::erase_if(mButtonMap, [](const auto& aEntry) { return aEntry.second.IsNone(); });
    }

    std::vector<eng::Ref<eng::Button>> mButtonList;  // each button at most once
    std::map<T, eng::Ref<eng::Button>> mButtonMap;
};

}  // namespace game

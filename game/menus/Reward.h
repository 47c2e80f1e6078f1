#pragma once
// One reward step of the main menu: locked, unlocked or opened, each shown by
// its own optional object. Its button (authored) asks the menu to open it.
// Locked, it shows the count of finds that unlocks it (on its locked object).
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Fields.h"
#include "engine/core/Operations.h"
#include "engine/ui/Text.h"

namespace game {

class Reward : public eng::Component {
public:
    eng::Ref<eng::SceneObject> m_Locked;
    eng::Ref<eng::SceneObject> m_Unlocked;
    eng::Ref<eng::SceneObject> m_Opened;
    eng::Ref<eng::Text> m_UnlockCountText;  // optional

    static void Describe(eng::Fields<Reward>& f) {
        f.Field("m_Locked", &Reward::m_Locked);
        f.Field("m_Unlocked", &Reward::m_Unlocked);
        f.Field("m_Opened", &Reward::m_Opened);
        f.Field("m_UnlockCountText", &Reward::m_UnlockCountText);
    }
    static void DescribeOperations(eng::Operations<Reward>& o) {
        o.Operation("OnClickReward", &Reward::OnClickReward);
    }

    void Lock();
    void Unlock();
    void Open();
    // The count of finds shown on the locked step.
    void ShowUnlockCount(int aCount);
    // Dispatches ShowReward with aReward, the step's number counted from 1.
    void OnClickReward(int aReward);

    // Which of the three is shown; a step shows exactly one of those it has.
    [[nodiscard]] bool IsLockedShown() const { return IsShown(m_Locked); }
    [[nodiscard]] bool IsUnlockedShown() const { return IsShown(m_Unlocked); }
    [[nodiscard]] bool IsOpenedShown() const { return IsShown(m_Opened); }

protected:
    void OnStart() override { Lock(); }

private:
    // Shows or hides one of the three objects; an absent one is skipped.
    static void Activate(const eng::Ref<eng::SceneObject>& aObject, bool aActive);
    static bool IsShown(const eng::Ref<eng::SceneObject>& aObject) { return aObject && aObject->IsActiveSelf(); }
    void Show(bool aLocked, bool aUnlocked, bool aOpened);
};

// A reward step of the menu's list: the finds at which it unlocks and its Reward.
struct RewardStruct {
    int m_UnlockCount = 0;
    eng::Ref<Reward> m_Reward;

    static void Describe(eng::Fields<RewardStruct>& f) {
        f.Field("m_UnlockCount", &RewardStruct::m_UnlockCount);
        f.Field("m_Reward", &RewardStruct::m_Reward);
    }
};

}  // namespace game

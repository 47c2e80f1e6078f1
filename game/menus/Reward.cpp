/*
 * Switches a reward step between its three looks and forwards its click as a global event. Lock,
 * Unlock and Open each pass exactly one true flag to Show, which sets all three objects, so no
 * earlier look lingers.
 */
#include "game/menus/Reward.h"

#include <string>

#include "game/events/EventManager.h"

namespace game {

void Reward::Activate(const eng::Ref<eng::SceneObject>& aObject, bool aActive) {
    if (eng::SceneObject* object = aObject.Get()) object->SetActive(aActive);
}

void Reward::Show(bool aLocked, bool aUnlocked, bool aOpened) {
    Activate(m_Locked, aLocked);
    Activate(m_Unlocked, aUnlocked);
    Activate(m_Opened, aOpened);
}

void Reward::Lock() { Show(true, false, false); }
void Reward::Unlock() { Show(false, true, false); }
void Reward::Open() { Show(false, false, true); }

void Reward::ShowUnlockCount(int aCount) {
    if (eng::Text* label = m_UnlockCountText.Get()) label->SetText(std::to_string(aCount));
}

void Reward::OnClickReward(int aReward) {
    if (EventManager::IsInstantiated()) EventManager::Instance()->Dispatch<EGlobalEvent::ShowReward>(aReward);
}

}  // namespace game

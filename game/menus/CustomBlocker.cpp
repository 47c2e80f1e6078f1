/*
 * Waits m_ClickDelay seconds, then listens for a click on its own object. OnCreate starts the
 * ArmAfterDelay routine, which adds the click entry and sets mArmed; OnClick acts only while
 * armed, then clears the entries and disarms for good.
 */
#include "game/menus/CustomBlocker.h"

#include "engine/core/SceneObject.h"
#include "game/base/FindService.h"
#include "game/base/GameServices.h"
#include "game/screens/BaseScreen.h"
#include "game/screens/ScreenManager.h"

namespace game {

void CustomBlocker::OnCreate() { StartRoutine(ArmAfterDelay()); }

eng::Routine CustomBlocker::ArmAfterDelay() {
    co_await eng::WaitSeconds{m_ClickDelay};
    // Reuses a trigger already on the object and adds one otherwise.
    eng::EventTrigger* trigger = GetComponent<eng::EventTrigger>();
    if (!trigger) trigger = GetObject().AddComponent<eng::EventTrigger>();
    mEventTrigger = trigger;
    eng::Ref<CustomBlocker> self(this);
    trigger->AddEntry(eng::PointerEventType::PointerClick, [self](const eng::PointerEventData&) {
        if (CustomBlocker* blocker = self.Get()) blocker->OnClick();
    });
    mArmed = true;
}

void CustomBlocker::OnClick() {
    if (!mArmed) return;
    const IGameService* game = FindService<IGameService>();
    // Hiding needs the managers ready and a BaseScreen above this object; without them
    // m_OnCloseEvent still runs.
    if (m_UseAutoClose && game && game->AreManagersReady() && ScreenManager::IsInstantiated()) {
        if (BaseScreen* screen = GetObject().GetComponentInParent<BaseScreen>())
            ScreenManager::Instance()->Hide(screen->ScreenId());
    }
    if (!m_OnCloseEvent.empty()) eng::InvokeAll(m_OnCloseEvent);
    if (eng::EventTrigger* trigger = mEventTrigger.Get()) trigger->ClearEntries();
    mArmed = false;
}

void CustomBlocker::OnDestroy() {
    // Stops a delay still running, so it cannot arm a destroyed blocker.
    StopAllRoutines();
    if (eng::EventTrigger* trigger = mEventTrigger.Get()) trigger->ClearEntries();
}

}  // namespace game

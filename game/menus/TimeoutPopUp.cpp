/*
 * Closes itself after popupCooldown seconds or on back, whichever comes first. Both paths meet in
 * OnBtnClickBack, where mClosed lets only the first through; it stops the wait, dispatches
 * OnTimeoutPopUpClose, then hides the popup at once.
 */
#include "game/menus/TimeoutPopUp.h"

#include "engine/world/World.h"
#include "game/events/EventManager.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/ScreenShortcuts.h"

namespace game {

void TimeoutPopUp::OnShow(bool aBackward) {
    BaseAppScreen::OnShow(aBackward);
    StartCooldown();
}

void TimeoutPopUp::OnBeforeShow() {
    BaseAppScreen::OnBeforeShow();
    BindBackButton(*this);
}

void TimeoutPopUp::OnAfterShow() {
    BaseAppScreen::OnAfterShow();
    StartCooldown();
}

void TimeoutPopUp::StartCooldown() {
    // OnShow and OnAfterShow both call this, so the flag keeps the second call from starting
    // another wait.
    if (mStarted) return;
    mStarted = true;
    mCooldown = StartRoutine(Cooldown());
}

eng::Routine TimeoutPopUp::Cooldown() {
    co_await eng::WaitSeconds{popupCooldown};
    OnBtnClickBack();
}

void TimeoutPopUp::OnBtnClickBack() {
    // The wait and the back button may both ask: the popup closes once.
    if (mClosed) return;
    mClosed = true;
    StopRoutine(mCooldown);
    if (EventManager::IsInstantiated()) EventManager::Instance()->Dispatch(EGlobalEvent::OnTimeoutPopUpClose);
    if (ScreenManager::IsInstantiated()) ScreenManager::Instance()->HideInstant(EScreen::QRCodeTimeoutPopUp);
}

void TimeoutPopUp::OnBeforeHide() {
    UnbindBackButton(*this);
    // The loading cover is requested before the base hide step runs.
    ShowUnlessShown(EScreen::TransitionLoading, true);
    BaseAppScreen::OnBeforeHide();
}

}  // namespace game

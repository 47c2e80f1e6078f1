/*
 * Fires the exit trigger on the object's animator when the snowflake event arrives, then relies on
 * the animation to call ShowTimeoutPopup by its registered operation name. The event subscription
 * lasts from OnStart to OnDestroy.
 */
#include "game/menus/AnimatedContent.h"

#include "game/events/ListenerSwitch.h"
#include "game/screens/ScreenManager.h"

namespace game {

void AnimatedContent::OnCreate() { animator = GetObject().GetComponent<eng::Animator>(); }

void AnimatedContent::OnStart() {
    SetListener<&AnimatedContent::OnSnowFlakeAnimFinished>(EGlobalEvent::OnQSnowFlakeAnimFinished, this, true);
    mListening = true;
}

void AnimatedContent::OnDestroy() {
    // Nothing was subscribed if the object is destroyed before OnStart.
    if (mListening) SetListener<&AnimatedContent::OnSnowFlakeAnimFinished>(EGlobalEvent::OnQSnowFlakeAnimFinished, this, false);
    mListening = false;
}

void AnimatedContent::OnSnowFlakeAnimFinished() {
    if (eng::Animator* a = animator.Get()) a->SetTrigger(OUT_TRIGGER);
}

void AnimatedContent::ShowTimeoutPopup() {
    if (ScreenManager::IsInstantiated()) ScreenManager::Instance()->Show(EScreen::QRCodeTimeoutPopUp, EScreenHistory::None);
}

}  // namespace game

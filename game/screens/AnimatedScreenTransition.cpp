/*
 * Starts a screen's in or out animation by setting the matching animator trigger and then calling
 * the subclass hook; without an animator or a controller, neither happens.
 */
#include "game/screens/AnimatedScreenTransition.h"

namespace game {

void AnimatedScreenTransition::PlayScreenAnimationIn() {
    eng::Animator* animator = m_Animator.Get();
    if (!animator || !animator->HasController()) return;
    animator->SetTrigger(m_InTriggerName);
    OnTransitionIn();
}

void AnimatedScreenTransition::PlayScreenAnimationOut() {
    eng::Animator* animator = m_Animator.Get();
    if (!animator || !animator->HasController()) return;
    animator->SetTrigger(m_OutTriggerName);
    OnTransitionOut();
}

}  // namespace game

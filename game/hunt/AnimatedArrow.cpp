#include "game/hunt/AnimatedArrow.h"

#include "game/events/EventManager.h"

namespace game {

void AnimatedArrow::OnStart() {
    animator = GetComponent<eng::Animator>();
    if (!EventManager::IsInstantiated()) return;
    EventManager& events = *EventManager::Instance();
    events.AddListener<&AnimatedArrow::ShowArrow>(EGlobalEvent::OnStopLookingForConstellation, this);
    events.AddListener<&AnimatedArrow::HideArrow>(EGlobalEvent::OnLookingForConstellation, this);
    mListening = true;
}

void AnimatedArrow::OnDestroy() {
    if (!mListening || !EventManager::IsInstantiated()) return;
    EventManager& events = *EventManager::Instance();
    events.RemoveListener<&AnimatedArrow::ShowArrow>(EGlobalEvent::OnStopLookingForConstellation, this);
    events.RemoveListener<&AnimatedArrow::HideArrow>(EGlobalEvent::OnLookingForConstellation, this);
    mListening = false;
}

void AnimatedArrow::ShowArrow() {
    if (eng::SceneObject* panel = arrowPNL.Get()) panel->SetActive(true);
    if (eng::Animator* a = animator.Get()) {
        a->ResetTrigger("Arrow_Up_Out");  // one left unconsumed would send the arrow straight out
        a->SetTrigger("Arrow_Up_In");
    }
}

void AnimatedArrow::HideArrow() {
    if (eng::Animator* a = animator.Get()) {
        a->ResetTrigger("Arrow_Up_In");
        a->SetTrigger("Arrow_Up_Out");
    }
    if (eng::SceneObject* panel = arrowPNL.Get()) panel->SetActive(false);
}

}  // namespace game

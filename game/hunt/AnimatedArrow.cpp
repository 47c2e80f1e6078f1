/*
 * Shows and hides the arrow in answer to global events. The handlers keep two conditions, the
 * player looking away and the collection menu being open, and the arrow comes in only when the
 * first holds and the second does not. SetShown carries out each change, on the panel and on the
 * animator found in OnStart.
 */
#include "game/hunt/AnimatedArrow.h"

#include "game/events/ListenerSwitch.h"

namespace game {

void AnimatedArrow::OnStart() {
    animator = GetComponent<eng::Animator>();
    Listen(true);
}

void AnimatedArrow::Listen(bool aOn) {
    SetListener<&AnimatedArrow::ShowArrow>(EGlobalEvent::OnStopLookingForConstellation, this, aOn);
    SetListener<&AnimatedArrow::HideArrow>(EGlobalEvent::OnLookingForConstellation, this, aOn);
    SetListener<&AnimatedArrow::OnCollectionMenuOpened>(EGlobalEvent::OnCollectionMenuOpened, this, aOn);
    SetListener<&AnimatedArrow::OnCollectionMenuClosed>(EGlobalEvent::OnCollectionMenuClosed, this, aOn);
    mListening = aOn;
}

// mListening is still false if OnStart never ran, and then there is nothing to remove.
void AnimatedArrow::OnDestroy() {
    if (mListening) Listen(false);
}

void AnimatedArrow::ShowArrow() {
    mAway = true;
    if (!mMenuOpen) SetShown(true);
}

void AnimatedArrow::HideArrow() {
    mAway = false;
    SetShown(false);
}

void AnimatedArrow::OnCollectionMenuOpened() {
    mMenuOpen = true;
    SetShown(false);
}

// If the player looked away while the menu covered the hunt, ShowArrow only set mAway, and the
// arrow comes in here.
void AnimatedArrow::OnCollectionMenuClosed() {
    mMenuOpen = false;
    if (mAway) SetShown(true);
}

void AnimatedArrow::SetShown(bool aShown) {
    if (aShown) {
        if (eng::SceneObject* panel = arrowPNL.Get()) panel->SetActive(true);
        if (eng::Animator* a = animator.Get()) {
            a->ResetTrigger("Arrow_Up_Out");  // one left unconsumed would send the arrow straight out
            a->SetTrigger("Arrow_Up_In");
        }
    } else {
        if (eng::Animator* a = animator.Get()) {
            a->ResetTrigger("Arrow_Up_In");
            a->SetTrigger("Arrow_Up_Out");
        }
        if (eng::SceneObject* panel = arrowPNL.Get()) panel->SetActive(false);
    }
}

}  // namespace game

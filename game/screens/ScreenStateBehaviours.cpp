/*
 * Passes an animator state's exit on to the BaseScreen found on the animator's own object, so a
 * screen changes state once its transition state is left.
 */
#include "game/screens/ScreenStateBehaviours.h"

#include "engine/anim/Animator.h"
#include "game/screens/BaseScreen.h"

namespace game {

void ScreenActivate::OnStateExit(eng::Animator& aAnimator, int) {
    if (BaseScreen* screen = aAnimator.GetObject().GetComponent<BaseScreen>()) screen->Activate();
}

void ScreenDeactivate::OnStateExit(eng::Animator& aAnimator, int) {
    if (BaseScreen* screen = aAnimator.GetObject().GetComponent<BaseScreen>()) screen->Deactivate();
}

}  // namespace game

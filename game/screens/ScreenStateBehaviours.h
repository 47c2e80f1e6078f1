#pragma once
// State behaviours of a screen's animation controller: leaving the "in" state
// activates the screen, leaving the "out" state deactivates it. Each does
// nothing when the animated object has no screen.
#include "engine/anim/StateBehaviour.h"

namespace game {

class ScreenActivate : public eng::StateBehaviour {
public:
    void OnStateExit(eng::Animator& aAnimator, int aLayer) override;
};

class ScreenDeactivate : public eng::StateBehaviour {
public:
    void OnStateExit(eng::Animator& aAnimator, int aLayer) override;
};

}  // namespace game

#pragma once
// The animated show / hide of a screen: sets the animator's "in" or "out"
// trigger. The controller's "in" state carries ScreenActivate and its "out"
// state ScreenDeactivate, which end the transition when those states are left.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/scene/Fields.h"

namespace game {

class AnimatedScreenTransition : public eng::Component {
public:
    eng::Ref<eng::Animator> m_Animator;
    std::string m_InTriggerName = "in";
    std::string m_OutTriggerName = "out";

    static void Describe(eng::Fields<AnimatedScreenTransition>& f) {
        f.Field("m_Animator", &AnimatedScreenTransition::m_Animator);
        f.Field("m_InTriggerName", &AnimatedScreenTransition::m_InTriggerName);
        f.Field("m_OutTriggerName", &AnimatedScreenTransition::m_OutTriggerName);
    }

    // Nothing when the animator has no controller.
    void PlayScreenAnimationIn();
    void PlayScreenAnimationOut();

protected:
    virtual void OnTransitionIn() {}
    virtual void OnTransitionOut() {}
};

}  // namespace game

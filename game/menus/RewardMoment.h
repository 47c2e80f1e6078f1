#pragma once
// The last reward step's own moment: the whole night sky drawn in place of the
// menu's background, with Santa Claus's figure when he alone opened the step.
// It sits on the menu's "CANVAS" object; its animation (trigger "Play") fades
// it in and out and ends with the animation event "End", which hides it again
// and tells whoever played it.
#include <functional>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Operations.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Fields.h"

namespace game {

class RewardMoment : public eng::Component {
public:
    static constexpr const char* PLAY_TRIGGER = "Play";

    eng::Ref<eng::SceneObject> m_Content;  // shown while the moment plays
    eng::Ref<eng::SceneObject> m_Figure;   // Santa Claus's figure, shown only for him

    static void Describe(eng::Fields<RewardMoment>& f) {
        f.Field("m_Content", &RewardMoment::m_Content);
        f.Field("m_Figure", &RewardMoment::m_Figure);
    }
    static void DescribeOperations(eng::Operations<RewardMoment>& o) { o.Operation("End", &RewardMoment::End); }

    // Shows the moment and starts its animation; aOnEnded runs once when it ends
    // (the animation's end, or Stop). Playing it again restarts it.
    void Play(bool aWithFigure, std::function<void()> aOnEnded);
    // Called at the end of the animation: hides the moment.
    void End();
    // Ends the moment now, as its animation's end would.
    void Stop() { End(); }
    [[nodiscard]] bool IsPlaying() const { return mPlaying; }

protected:
    void OnCreate() override;

private:
    eng::Ref<eng::Animator> mAnimator;
    std::function<void()> mOnEnded;
    bool mPlaying = false;
};

}  // namespace game

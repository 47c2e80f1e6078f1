#pragma once
// The look-up arrow: shown when the player stops looking at the sky, gone
// when the player looks up again.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/scene/Fields.h"

namespace game {

class AnimatedArrow : public eng::Component {
public:
    eng::Ref<eng::SceneObject> arrowPNL;

    static void Describe(eng::Fields<AnimatedArrow>& f) { f.Field("arrowPNL", &AnimatedArrow::arrowPNL); }

    void ShowArrow();
    void HideArrow();

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void Listen(bool aOn);
    eng::Ref<eng::Animator> animator;  // triggers "Arrow_Up_In", "Arrow_Up_Out"; found on this object
    bool mListening = false;
};

}  // namespace game

#pragma once
// The look-up arrow: shown when the player stops looking at the sky, gone
// when the player looks up again. The HUD's collection menu, open over the
// hunt, hides it until it closes (its tip would show above the menu).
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
    void OnCollectionMenuOpened();
    void OnCollectionMenuClosed();

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void Listen(bool aOn);
    eng::Ref<eng::Animator> animator;  // triggers "Arrow_Up_In", "Arrow_Up_Out"; found on this object
    bool mListening = false;
    bool mAway = false;      // the player is not looking at the sky
    bool mMenuOpen = false;  // the HUD's collection menu covers the hunt
    void SetShown(bool aShown);
};

}  // namespace game

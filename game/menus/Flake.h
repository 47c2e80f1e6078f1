#pragma once
// The snowflake of the snowflake code screen: its branch pictures, the button
// the player taps, and its melting animation, whose end (an animation event)
// announces OnQSnowFlakeAnimFinished.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

class Flake : public eng::Component {
public:
    static constexpr const char* MELT_TRIGGER = "Snowflake_Disparition";

    eng::Ref<eng::Button> showQRCodeBTN;  // none: the button on this object
    std::vector<eng::Ref<eng::Image>> snowFlakeBranchesIMG;
    eng::Ref<eng::Animator> animator;

    static void Describe(eng::Fields<Flake>& f) {
        f.Field("showQRCodeBTN", &Flake::showQRCodeBTN);
        f.Field("snowFlakeBranchesIMG", &Flake::snowFlakeBranchesIMG);
    }
    static void DescribeOperations(eng::Operations<Flake>& o) {
        o.Operation("StartFinalContentAnim", &Flake::StartFinalContentAnim);
    }

    eng::Button* ShowQRCodeBTN() const { return showQRCodeBTN.Get(); }
    // Starts the melting animation.
    void Melt();
    // Called at the end of the melting animation.
    void StartFinalContentAnim();

protected:
    void OnCreate() override;
};

}  // namespace game

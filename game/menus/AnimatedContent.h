#pragma once
// The content of the snowflake code screen: once the snowflake has melted it
// plays its way out, and at the end of that (an animation event) shows the
// timeout popup.
#include "engine/anim/Animator.h"
#include "engine/scene/FieldsFwd.h"

namespace game {

class AnimatedContent : public eng::Component {
public:
    static constexpr const char* OUT_TRIGGER = "Snowflake_Out";

    eng::Ref<eng::Animator> animator;

    static void Describe(eng::Fields<AnimatedContent>&) {}
    static void DescribeOperations(eng::Operations<AnimatedContent>& o) {
        o.Operation("ShowTimeoutPopup", &AnimatedContent::ShowTimeoutPopup);
    }

    // Called at the end of the content's way out.
    void ShowTimeoutPopup();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnSnowFlakeAnimFinished();

    bool mListening = false;
};

}  // namespace game

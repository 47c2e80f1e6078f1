#pragma once
// The popup that follows a melted snowflake code: it closes by itself after
// popupCooldown seconds (or on its back button), and its closing closes the
// snowflake code screen too (OnTimeoutPopUpClose).
#include "engine/core/Routine.h"
#include "engine/scene/Fields.h"
#include "game/screens/BaseAppScreen.h"

namespace game {

class TimeoutPopUp : public BaseAppScreen {
public:
    float popupCooldown = 2;

    static void Describe(eng::Fields<TimeoutPopUp>& f) {
        f.Inherit<BaseAppScreen>();
        f.Field("popupCooldown", &TimeoutPopUp::popupCooldown);
    }

    void OnBtnClickBack() override;

protected:
    void OnShow(bool aBackward = false) override;
    void OnBeforeShow() override;
    void OnAfterShow() override;
    void OnBeforeHide() override;

private:
    void StartCooldown();
    eng::Routine Cooldown();

    eng::RoutineHandle mCooldown;
    bool mStarted = false;
    bool mClosed = false;
};

}  // namespace game

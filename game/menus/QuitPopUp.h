#pragma once
// The quit confirmation: its quit button quits the application (every
// component's quit hook runs, the game saves there); back only closes it.
// Where the program cannot end itself (a page cannot close its tab) the quit
// button is not offered: the game saves as the popup opens, and the popup says
// so and that the tab can be closed.
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/screens/BaseAppScreen.h"

namespace game {

class QuitPopUp : public BaseAppScreen {
public:
    static constexpr const char* PAGE_BODY_TERM = "Localization/quitPopup_bodyPage";

    eng::Ref<eng::Button> quitBtn;
    eng::Ref<eng::Text> bodyText;

    static void Describe(eng::Fields<QuitPopUp>& f) {
        f.Inherit<BaseAppScreen>();
        f.Field("quitBtn", &QuitPopUp::quitBtn);
        f.Field("bodyText", &QuitPopUp::bodyText);
    }

    void Quit();

protected:
    void OnInit(const std::any& aParameter) override;
    void OnBeforeShow() override;
    void OnBeforeHide() override;
    void OnDestroy() override;
};

}  // namespace game

#pragma once
// The quit confirmation: its quit button quits the application (every
// component's quit hook runs, the game saves there); back only closes it.
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "game/screens/BaseAppScreen.h"

namespace game {

class QuitPopUp : public BaseAppScreen {
public:
    eng::Ref<eng::Button> quitBtn;

    static void Describe(eng::Fields<QuitPopUp>& f) {
        f.Inherit<BaseAppScreen>();
        f.Field("quitBtn", &QuitPopUp::quitBtn);
    }

    void Quit();

protected:
    void OnInit(const std::any& aParameter) override;
    void OnBeforeShow() override;
    void OnBeforeHide() override;
    void OnDestroy() override;
};

}  // namespace game

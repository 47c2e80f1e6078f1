#pragma once
// The invalid-code popup: shows the message it is opened with; closing it
// tells the scanner to read again.
#include "engine/scene/Fields.h"
#include "engine/ui/Text.h"
#include "game/screens/BaseAppScreen.h"

namespace game {

class QRCodePopUpScreen : public BaseAppScreen {
public:
    eng::Ref<eng::Text> errorText;

    static void Describe(eng::Fields<QRCodePopUpScreen>& f) {
        f.Inherit<BaseAppScreen>();
        f.Field("errorText", &QRCodePopUpScreen::errorText);
    }
    // Authored close handlers (a tap on the background) may call the back action.
    static void DescribeOperations(eng::Operations<QRCodePopUpScreen>& o) {
        o.Operation("OnBtnClickBack", &QRCodePopUpScreen::OnBtnClickBack);
    }

    void OnBtnClickBack() override;

protected:
    void OnInit(const std::any& aParameter) override;
    void OnBeforeShow() override;
    void OnBeforeHide() override;
};

}  // namespace game

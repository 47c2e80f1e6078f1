#pragma once
// Popups whose content is all authored: they only run the base screen's
// scene checks (and bind their back button when they are animated).
#include "game/screens/BaseAppScreen.h"

namespace game {

class PlainPopUp : public BaseAppScreen {
public:
    static void Describe(eng::Fields<PlainPopUp>& f) { f.Inherit<BaseAppScreen>(); }

protected:
    void OnBeforeShow() override;
    void OnBeforeHide() override;
};

class ScanQRCodePopUp : public PlainPopUp {
public:
    static void Describe(eng::Fields<ScanQRCodePopUp>& f) { f.Inherit<PlainPopUp>(); }
};

class SnowFlakePopUpScreen : public PlainPopUp {
public:
    static void Describe(eng::Fields<SnowFlakePopUpScreen>& f) { f.Inherit<PlainPopUp>(); }
};

}  // namespace game

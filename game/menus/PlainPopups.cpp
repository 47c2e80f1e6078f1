/*
 * Binds the back button once the base screen's show step is done, and unbinds it before the base's
 * hide step.
 */
#include "game/menus/PlainPopups.h"

#include "game/screens/ScreenShortcuts.h"

namespace game {

void PlainPopUp::OnBeforeShow() {
    BaseAppScreen::OnBeforeShow();
    BindBackButton(*this);
}

void PlainPopUp::OnBeforeHide() {
    UnbindBackButton(*this);
    BaseAppScreen::OnBeforeHide();
}

}  // namespace game

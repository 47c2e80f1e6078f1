#include "game/menus/PlainPopups.h"

#include "game/hunt/HuntScreenUtils.h"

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

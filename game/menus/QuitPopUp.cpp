/*
 * Links the quit button to the world's quit request for as long as the popup exists: the listener
 * is added in OnInit and removed in OnDestroy, while the back button is bound only between show
 * and hide.
 */
#include "game/menus/QuitPopUp.h"

#include "engine/world/World.h"
#include "game/screens/ScreenShortcuts.h"

namespace game {

void QuitPopUp::OnInit(const std::any& aParameter) {
    if (eng::Button* quit = quitBtn.Get()) quit->onClick.AddListener(this, &QuitPopUp::Quit);
    BaseAppScreen::OnInit(aParameter);
}

void QuitPopUp::OnBeforeShow() {
    BaseAppScreen::OnBeforeShow();
    BindBackButton(*this);
}

void QuitPopUp::OnBeforeHide() {
    UnbindBackButton(*this);
    BaseAppScreen::OnBeforeHide();
}

void QuitPopUp::OnDestroy() {
    if (eng::Button* quit = quitBtn.Get()) quit->onClick.RemoveAllListeners();
    BaseAppScreen::OnDestroy();
}

void QuitPopUp::Quit() { GetWorld().RequestQuit(); }

}  // namespace game

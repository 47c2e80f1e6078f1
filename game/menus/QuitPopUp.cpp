/*
 * Sets the popup up by whether the world can quit: either the button is wired to Quit, or it is
 * hidden and the save and the replacement text take its place. The back button is bound only
 * between show and hide.
 */
#include "game/menus/QuitPopUp.h"

#include "engine/loc/Localization.h"
#include "engine/world/World.h"
#include "game/save/SaveManager.h"
#include "game/screens/ScreenShortcuts.h"

namespace game {

void QuitPopUp::OnInit(const std::any& aParameter) {
    const bool canQuit = GetWorld().CanQuit();
    if (eng::Button* quit = quitBtn.Get()) {
        if (canQuit) quit->onClick.AddListener(this, &QuitPopUp::Quit);
        else quit->GetObject().SetActive(false);
    }
    if (!canQuit) {
        if (SaveManager::IsInstantiated()) SaveManager::Instance()->Save();
        if (eng::Text* body = bodyText.Get()) body->SetText(GetWorld().GetLocalization().Translate(PAGE_BODY_TERM));
    }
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
    // Clears every listener on the button, not just the one added in OnInit.
    if (eng::Button* quit = quitBtn.Get()) quit->onClick.RemoveAllListeners();
    BaseAppScreen::OnDestroy();
}

void QuitPopUp::Quit() { GetWorld().RequestQuit(); }

}  // namespace game

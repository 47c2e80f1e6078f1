/*
 * Puts the message passed on opening into the label, and announces the closing through
 * OnInvalidPopupClosed before the base back action runs.
 */
#include "game/menus/QRCodePopUpScreen.h"

#include <string>

#include "game/events/EventManager.h"
#include "game/screens/ScreenShortcuts.h"

namespace game {

void QRCodePopUpScreen::OnInit(const std::any& aParameter) {
    if (eng::Text* label = errorText.Get()) {
        // The pointer form of any_cast gives null on a type mismatch instead of throwing, so a
        // parameter of another type, or none, keeps the authored text.
        if (const auto* text = std::any_cast<std::string>(&aParameter)) label->SetText(*text);
        else if (const auto* chars = std::any_cast<const char*>(&aParameter); chars && *chars) label->SetText(*chars);
    }
    BaseAppScreen::OnInit(aParameter);
}

void QRCodePopUpScreen::OnBtnClickBack() {
    if (EventManager::IsInstantiated()) EventManager::Instance()->Dispatch(EGlobalEvent::OnInvalidPopupClosed);
    BaseAppScreen::OnBtnClickBack();
}

void QRCodePopUpScreen::OnBeforeShow() {
    BaseAppScreen::OnBeforeShow();
    BindBackButton(*this);
}

void QRCodePopUpScreen::OnBeforeHide() {
    UnbindBackButton(*this);
    BaseAppScreen::OnBeforeHide();
}

}  // namespace game

#include "game/menus/TitleLoadingScreen.h"

#include "game/events/EventManager.h"
#include "game/screens/ScreenManager.h"

namespace game {

void TitleLoadingScreen::OnCreate() {
    if (EventManager* events = EventManager::Instance())
        events->AddListener(EGlobalEvent::OnLoadingEnded, this, &TitleLoadingScreen::OnLoadingEnded);
}

void TitleLoadingScreen::OnDestroy() {
    if (EventManager::IsInstantiated())
        EventManager::Instance()->RemoveListener(EGlobalEvent::OnLoadingEnded, this, &TitleLoadingScreen::OnLoadingEnded);
    BaseScreen::OnDestroy();
}

void TitleLoadingScreen::OnLoadingEnded() { StartRoutine(HideAfterDelay()); }

eng::Routine TitleLoadingScreen::HideAfterDelay() {
    co_await eng::WaitSeconds{HIDE_DELAY_SECONDS};
    // The menus come up under the title: it stays until the main menu is on screen, so that
    // no empty frame comes between them (within a bound, should the menu never come).
    const double giveUp = GetWorld().GetTime().unscaledTime + MENU_WAIT_SECONDS;
    const auto menuOrTimeUp = [this, giveUp] {
        if (GetWorld().GetTime().unscaledTime >= giveUp || !ScreenManager::IsInstantiated()) return true;
        const BaseScreen* menu = ScreenManager::Instance()->GetScreen(EScreen::MainMenu);
        return menu && menu->HasBeenShown();
    };
    if (!menuOrTimeUp()) co_await eng::WaitUntil{menuOrTimeUp};
    if (ScreenManager::IsInstantiated()) ScreenManager::Instance()->Hide(EScreen::TitleLoading);
}

}  // namespace game

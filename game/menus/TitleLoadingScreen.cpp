/*
 * Listens for the end-of-loading event from creation to destruction and answers it with a
 * coroutine that waits, then hides the screen through the screen manager.
 */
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
    // The manager is looked up only after the wait, because it may have gone while the coroutine
    // was suspended.
    if (ScreenManager::IsInstantiated()) ScreenManager::Instance()->Hide(EScreen::TitleLoading);
}

}  // namespace game

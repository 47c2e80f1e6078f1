/*
 * Helpers that let callers show, hide or query a screen without first checking that the manager
 * exists or what state the screen is in. A screen counts as shown from the moment its creation is
 * accepted, which keeps repeated calls from asking for a second copy.
 */
#include "game/screens/ScreenShortcuts.h"

#include "game/screens/BaseAppScreen.h"
#include "game/screens/ScreenManager.h"

namespace game {

bool IsScreenShown(EScreen aScreenId) {
    if (!ScreenManager::IsInstantiated()) return false;
    const ScreenManager& manager = *ScreenManager::Instance();
    return manager.HaveScreen(aScreenId) || manager.IsBeingCreated(aScreenId);
}

void HideIfShown(EScreen aScreenId, bool aInstant) {
    // Also false without a manager, so Instance() below is reached only when one exists.
    if (!IsScreenShown(aScreenId)) return;
    ScreenManager& manager = *ScreenManager::Instance();
    if (aInstant) manager.HideInstant(aScreenId);
    else manager.Hide(aScreenId);
}

void ShowUnlessShown(EScreen aScreenId, bool aInstant) {
    if (!ScreenManager::IsInstantiated() || IsScreenShown(aScreenId)) return;
    ScreenManager& manager = *ScreenManager::Instance();
    if (aInstant) manager.ShowInstant(aScreenId, EScreenHistory::None);
    else manager.Show(aScreenId, EScreenHistory::None);
}

void BindBackButton(BaseAppScreen& aScreen) {
    if (!aScreen.CanUseTransition()) return;  // the base binds it in OnShow
    if (eng::Button* back = aScreen.m_BtnBack.Get()) {
        // Removing first keeps repeated binds from stacking listeners, which would run the back
        // handler several times per click.
        back->onClick.RemoveListener(&aScreen, &BaseAppScreen::OnBtnClickBack);
        back->onClick.AddListener(&aScreen, &BaseAppScreen::OnBtnClickBack);
    }
}

void UnbindBackButton(BaseAppScreen& aScreen) {
    if (!aScreen.CanUseTransition()) return;
    if (eng::Button* back = aScreen.m_BtnBack.Get()) back->onClick.RemoveListener(&aScreen, &BaseAppScreen::OnBtnClickBack);
}

}  // namespace game

#pragma once
// Small helpers the hunt screens and popups share.
#include "game/base/EScreen.h"

namespace game {

class BaseAppScreen;

// Whether the screen is live or its show was accepted and its copy is on the way.
[[nodiscard]] bool IsScreenShown(EScreen aScreenId);
// Hides the screen when it is shown (aInstant: without its exit transition).
void HideIfShown(EScreen aScreenId, bool aInstant = false);
// Shows the screen, without history, unless it is shown.
void ShowUnlessShown(EScreen aScreenId, bool aInstant = false);

// A screen with an animated transition gets no OnShow, so the base never binds
// its back button: these bind it before its "in" and unbind it before its "out".
void BindBackButton(BaseAppScreen& aScreen);
void UnbindBackButton(BaseAppScreen& aScreen);

}  // namespace game

/*
 * Triggers the melt and later reports its end. Melt needs the animator that OnCreate looks up;
 * without one it does nothing.
 */
#include "game/menus/Flake.h"

#include "game/events/EventManager.h"

namespace game {

void Flake::OnCreate() {
    if (!showQRCodeBTN) showQRCodeBTN = GetObject().GetComponent<eng::Button>();
    animator = GetObject().GetComponent<eng::Animator>();
}

void Flake::Melt() {
    if (eng::Animator* a = animator.Get()) a->SetTrigger(MELT_TRIGGER);
}

void Flake::StartFinalContentAnim() {
    if (EventManager::IsInstantiated()) EventManager::Instance()->Dispatch(EGlobalEvent::OnQSnowFlakeAnimFinished);
}

}  // namespace game

#pragma once
// One list of a component's listeners serves to add and to remove them:
//
//   void Hud::Listen(bool aOn) {
//       SetListener<&Hud::OnGamePaused>(EGlobalEvent::OnGamePaused, this, aOn);
//   }
#include "game/events/EventManager.h"

namespace game {

// Adds (aOn) or removes the listener; nothing while there is no event bus.
template <auto Method, class Recv>
void SetListener(EGlobalEvent aEvent, Recv* aReceiver, bool aOn) {
    if (!EventManager::IsInstantiated()) return;
    EventManager& events = *EventManager::Instance();
    if (aOn) events.AddListener<Method>(aEvent, aReceiver);
    else events.RemoveListener<Method>(aEvent, aReceiver);
}

}  // namespace game

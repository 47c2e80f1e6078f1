/*
 * Switches the button's interactable flag from global events, two of which disable it and four
 * enable it. No reasons are counted: the last event wins, so one enabling event is enough even
 * after both disabling ones. OnStart and OnDestroy share Listen, which keeps the added and removed
 * listeners the same.
 */
#include "game/menus/CollectionButton.h"

#include "game/events/ListenerSwitch.h"

namespace game {

void CollectionButton::OnStart() {
    mButton = GetObject().GetComponent<eng::Button>();
    EnableBtn();
    Listen(true);
}

void CollectionButton::OnDestroy() {
    // Skipped when OnStart never ran.
    if (mListening) Listen(false);
}

void CollectionButton::Listen(bool aOn) {
    SetListener<&CollectionButton::DisableBtn>(EGlobalEvent::OnScanningConstellation, this, aOn);
    SetListener<&CollectionButton::DisableBtn>(EGlobalEvent::OnDeviceLookDown, this, aOn);
    SetListener<&CollectionButton::EnableBtn>(EGlobalEvent::OnConstellationFound, this, aOn);
    SetListener<&CollectionButton::EnableBtn>(EGlobalEvent::OnStopScanningConstellation, this, aOn);
    SetListener<&CollectionButton::EnableBtn>(EGlobalEvent::OnDeviceLookForward, this, aOn);
    SetListener<&CollectionButton::EnableBtn>(EGlobalEvent::OnCollectionMenuClosed, this, aOn);
    mListening = aOn;
}

void CollectionButton::EnableBtn() {
    if (eng::Button* button = mButton.Get()) button->SetInteractable(true);
}

void CollectionButton::DisableBtn() {
    if (eng::Button* button = mButton.Get()) button->SetInteractable(false);
}

}  // namespace game

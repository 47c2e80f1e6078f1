/*
 * Posts the banner's popup and popup-out audio events on the component's own object, one for each
 * operation.
 */
#include "game/hunt/NotificationSound.h"

#include "game/hunt/HUDScreen.h"
#include "game/audio/AudioEvents.h"

namespace game {

void NotificationSound::PlayShowNotificationSound() { PostAudioEvent(GetObject(), audio_event::NOTIFICATION_POPUP); }
void NotificationSound::PlayHideNotificationSound() { PostAudioEvent(GetObject(), audio_event::NOTIFICATION_POPUP_OUT); }

}  // namespace game

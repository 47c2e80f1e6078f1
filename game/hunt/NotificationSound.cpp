#include "game/hunt/NotificationSound.h"

#include "game/hunt/HUDScreen.h"
#include "game/audio/AudioEvents.h"

namespace game {

void NotificationSound::PlayShowNotificationSound() { PostAudioEvent(GetObject(), HUDScreen::NOTIFICATION_SHOW_SOUND); }
void NotificationSound::PlayHideNotificationSound() { PostAudioEvent(GetObject(), HUDScreen::NOTIFICATION_HIDE_SOUND); }

}  // namespace game

#include "game/hunt/NotificationSound.h"

#include "game/hunt/HUDScreen.h"
#include "game/ui/AudioEvents.h"

namespace game {

void NotificationSound::PlayShowNotificationSound() { PostAudioEvent(HUDScreen::NOTIFICATION_SHOW_SOUND, GetObject()); }
void NotificationSound::PlayHideNotificationSound() { PostAudioEvent(HUDScreen::NOTIFICATION_HIDE_SOUND, GetObject()); }

}  // namespace game

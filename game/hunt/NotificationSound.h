#pragma once
// The find banner's two sounds, for banners whose animations call them.
#include "engine/core/Component.h"
#include "engine/scene/FieldsFwd.h"

namespace game {

class NotificationSound : public eng::Component {
public:
    static void Describe(eng::Fields<NotificationSound>&) {}
    static void DescribeOperations(eng::Operations<NotificationSound>& o) {
        o.Operation("PlayShowNotificationSound", &NotificationSound::PlayShowNotificationSound);
        o.Operation("PlayHideNotificationSound", &NotificationSound::PlayHideNotificationSound);
    }

    void PlayShowNotificationSound();
    void PlayHideNotificationSound();
};

}  // namespace game

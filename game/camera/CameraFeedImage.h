#pragma once
// The device camera's picture on a UI image, behind the scan screen's frame:
// the player sees what the camera sees while aiming at a code. The image covers
// its parent keeping the picture's proportions (the overflow is cut by the
// screen's edges), and shows nothing until the camera delivers: its image is
// authored see-through and made opaque with the first picture.
#include "engine/core/Component.h"
#include "engine/scene/FieldsFwd.h"

namespace game {

class CameraFeedImage : public eng::Component {
public:
    static void Describe(eng::Fields<CameraFeedImage>&) {}

    void OnStart() override;
    // Follows the picture's size, which is known only once the camera plays.
    void OnUpdate() override;

private:
    int mWidth = 0;
    int mHeight = 0;
};

}  // namespace game

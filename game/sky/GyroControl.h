#pragma once
// The second sky camera controller: the camera sits in a container turned once
// to match the device's frame, and its local rotation follows the attitude. It
// runs the same pitch checks as GyroCamera with its own thresholds, and
// shows live read-outs of the attitude and of the camera.
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Text.h"
#include "engine/scene/Fields.h"

namespace game {

class GyroControl : public eng::Component {
public:
    static constexpr const char* CONTAINER_NAME = "CAM_ARContainer";

    void OnCreate() override;
    void OnUpdate() override;

    float angleToLookDown = 45;
    float angleToLookForward = 25;
    eng::Ref<eng::Text> gyroEulerText;  // "Gyro : (x, y, z)"
    eng::Ref<eng::Text> camEulerText;   // "Cam : (x, y, z)"
    bool gyroEnabled = false;
    eng::Ref<eng::SceneObject> cameraContainer;
    eng::Quaternion rot{0, 0, 1, 0};
    eng::Quaternion lastRotation;
    eng::Quaternion offsetRotation;
    bool lookingDown = false;
    bool timerLocked = true;

    static void Describe(eng::Fields<GyroControl>& f) {
        f.Field("angleToLookDown", &GyroControl::angleToLookDown);
        f.Field("angleToLookForward", &GyroControl::angleToLookForward);
        f.Field("gyroEulerText", &GyroControl::gyroEulerText);
        f.Field("camEulerText", &GyroControl::camEulerText);
    }
};

}  // namespace game

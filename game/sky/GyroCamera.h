#pragma once
// The sky camera: it stands at the scene origin and turns exactly as the phone
// turns. From its pitch it tells the hunt when the player looks down at the
// floor and back up, and when the view enters or leaves the sky; after the
// frame's updates it records how much it turned, for the dome's parallax.
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/ui/Text.h"
#include "engine/scene/Fields.h"

namespace game {

class GyroCamera : public eng::Component {
public:
    static constexpr const char* NO_GYROSCOPE_TEXT = "Gyroscope is not supported on this device!";

    // world = Ry(-aCalibrationYAngle) * Euler(90, 180, 180) * attitude * Euler(0, 0, 180)
    static eng::Quaternion CameraRotationFor(const eng::Quaternion& aAttitude, float aCalibrationYAngle);
    // The attitude from which CameraRotationFor gives aCameraRotation.
    static eng::Quaternion AttitudeFor(const eng::Quaternion& aCameraRotation, float aCalibrationYAngle);

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

    eng::Vector3 GetOffsetRotation() const { return offsetRotation; }
    bool IsLookingDown() const { return lookingDown; }
    bool IsCheckingForConstellation() const { return checkForConstellation; }

    eng::Vector3 offsetRotation{0, 0, 0};
    eng::Vector3 lastRotation{0, 0, 0};
    float calibrationYAngle = 0;
    bool lookingDown = false;
    bool checkForConstellation = true;
    float angleToLookDown = 30;
    float angleToLookForward = 5;
    eng::Ref<eng::Text> gyroInfoText;  // receives the no-gyroscope message

    static void Describe(eng::Fields<GyroCamera>& f) {
        f.Field("calibrationYAngle", &GyroCamera::calibrationYAngle);
        f.Field("angleToLookDown", &GyroCamera::angleToLookDown);
        f.Field("angleToLookForward", &GyroCamera::angleToLookForward);
        f.Field("gyroInfoText", &GyroCamera::gyroInfoText);
    }
};

}  // namespace game

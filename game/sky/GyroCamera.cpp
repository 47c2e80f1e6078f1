#include "game/sky/GyroCamera.h"
#include "engine/device/Gyroscope.h"
#include "engine/device/SimulatedPhone.h"
#include "engine/world/World.h"
#include "game/sky/LookBands.h"


namespace game {
namespace {
const eng::Quaternion TURN_Z_180 = eng::Quaternion::Euler(0, 0, 180);
const eng::Quaternion DEVICE_TO_SCENE = eng::Quaternion::Euler(90, 180, 180);  // a quarter turn about X
}  // namespace

eng::Quaternion GyroCamera::CameraRotationFor(const eng::Quaternion& aAttitude, float aCalibrationYAngle) {
    eng::Quaternion rotation = aAttitude;
    rotation = rotation * TURN_Z_180;       // about its own axes
    rotation = DEVICE_TO_SCENE * rotation;  // about the world axes
    rotation = eng::Quaternion::Euler(0, -aCalibrationYAngle, 0) * rotation;
    return rotation.Normalized();
}

eng::Quaternion GyroCamera::AttitudeFor(const eng::Quaternion& aCameraRotation, float aCalibrationYAngle) {
    return (DEVICE_TO_SCENE.Inverse() * eng::Quaternion::Euler(0, aCalibrationYAngle, 0) * aCameraRotation *
            TURN_Z_180.Inverse())
        .Normalized();
}

void GyroCamera::OnCreate() {
    // The simulated phone aims through this camera's formula. The calibration
    // is read when the phone turns, so a later change is honoured.
    eng::Ref<GyroCamera> self(this);
    GetWorld().GetSimulatedPhone().SetViewMapping([self](const eng::Quaternion& aView) {
        const float calibration = self ? self->calibrationYAngle : 0.0f;
        return AttitudeFor(aView, calibration);
    });
}

void GyroCamera::OnStart() { lastRotation = GetObject().GetLocalEulerAngles(); }

void GyroCamera::OnUpdate() {
    eng::SceneObject& object = GetObject();
    const eng::Gyroscope& gyro = GetWorld().GetGyroscope();
    if (gyro.IsPresent()) {
        object.SetRotation(CameraRotationFor(gyro.Attitude(), calibrationYAngle));
    } else {
        if (eng::Text* label = gyroInfoText.Get()) label->SetText(NO_GYROSCOPE_TEXT);
    }
    const float pitch = PitchOf(object.GetEulerAngles().x);
    CheckLookDown(pitch, angleToLookDown, angleToLookForward, lookingDown);
    CheckSky(pitch, checkForConstellation);
}

void GyroCamera::OnLateUpdate() {
    // Only a view between the horizon and 70 degrees above it feeds the parallax.
    const eng::Vector3 e = GetObject().GetLocalEulerAngles();
    offsetRotation = e.x < 290.0f ? eng::Vector3::Zero() : e - lastRotation;
    lastRotation = e;
}

}  // namespace game

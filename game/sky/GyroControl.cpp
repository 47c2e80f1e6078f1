/*
 * Wraps the camera in a container when created, then each frame sets its local rotation from the
 * gyroscope attitude, records the turn since the last frame and runs the shared pitch checks.
 * Without a gyroscope the container is still made, but updates do nothing.
 */
#include "game/sky/GyroControl.h"
#include "engine/device/Gyroscope.h"
#include "engine/world/World.h"
#include "game/sky/LookBands.h"


namespace game {

void GyroControl::OnCreate() {
    eng::SceneObject& object = GetObject();
    eng::World& world = GetWorld();
    eng::SceneObject* container = world.CreateObject(CONTAINER_NAME, object.GetParent());
    container->SetPosition(object.GetPosition());
    object.SetParent(container, true);
    cameraContainer = container;
    const eng::Gyroscope& gyro = world.GetGyroscope();
    if (!gyro.IsPresent()) {
        gyroEnabled = false;
        return;
    }
    container->SetRotation(eng::Quaternion::Euler(90, 90, 0));
    rot = {0, 0, 1, 0};
    object.SetLocalRotation(gyro.Attitude() * rot);
    gyroEnabled = true;
}

void GyroControl::OnUpdate() {
    if (!gyroEnabled) return;
    eng::SceneObject& object = GetObject();
    const eng::Quaternion attitude = GetWorld().GetGyroscope().Attitude();
    lastRotation = object.GetLocalRotation();
    object.SetLocalRotation(attitude * rot);
    // New rotation times the inverse of the old one: the turn made in this frame.
    offsetRotation = object.GetLocalRotation() * lastRotation.Inverse();
    if (eng::Text* label = gyroEulerText.Get()) label->SetText("Gyro : " + attitude.EulerAngles().ToString());
    if (eng::Text* label = camEulerText.Get()) label->SetText("Cam : " + object.GetLocalEulerAngles().ToString());
    const float pitch = PitchOf(object.GetEulerAngles().x);
    CheckLookDown(pitch, angleToLookDown, angleToLookForward, lookingDown);
    // timerLocked serves as the looking-at-sky flag and starts true, so the first event can only
    // be OnStopLookingForConstellation.
    CheckSky(pitch, timerLocked);
}

}  // namespace game

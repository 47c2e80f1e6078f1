/*
 * Adds the gyroscope's turn to the object's angles each frame and keeps only the heading.
 */
#include "game/sky/GyroContainer.h"
#include "engine/device/Gyroscope.h"
#include "engine/world/World.h"


namespace game {

void GyroContainer::OnStart() { GetWorld().GetGyroscope().SetEnabled(true); }

void GyroContainer::OnUpdate() {
    eng::SceneObject& object = GetObject();
    const eng::Vector3 rate = GetWorld().GetGyroscope().RotationRateUnbiased();
    // A rate of 1 about Y over 0.02 s changes the heading by about -1.15 degrees.
    const eng::Vector3 euler = object.GetEulerAngles() + rate * (-GetWorld().GetTime().deltaTime * RAD_TO_DEG);
    object.SetEulerAngles({0, euler.y, 0});
}

}  // namespace game

#pragma once
// The device's gyroscope as the game sees it: whether there is one, switching
// it on, its attitude and its unbiased rotation rate. A backend feeds it: the
// simulated phone (headless runs, scripts, the desktop's mouse and keys) or a
// test. A device without gyroscope is a setting (WorldOptions::hasGyroscope,
// `play --no-gyroscope`).
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/world/System.h"

namespace eng {

class Gyroscope final : public System {
public:
    bool IsPresent() const { return mPresent; }
    bool IsEnabled() const { return mPresent && mEnabled; }
    // Switching on a device that has no gyroscope does nothing.
    void SetEnabled(bool aEnabled) { mEnabled = aEnabled; }
    // The sensor's orientation. A sensor that is absent or off reports no
    // turn (identity), as phones do.
    Quaternion Attitude() const { return IsEnabled() ? mAttitude : Quaternion::Identity(); }
    // Radians per second about the device's own axes; zero while off.
    Vector3 RotationRateUnbiased() const { return IsEnabled() ? mRotationRate : Vector3::Zero(); }

    // Backend side.
    void SetPresent(bool aPresent) { mPresent = aPresent; }
    void SetAttitude(const Quaternion& aAttitude) { mAttitude = aAttitude.Normalized(); }
    void SetRotationRateUnbiased(const Vector3& aRate) { mRotationRate = aRate; }
    const Quaternion& RawAttitude() const { return mAttitude; }

private:
    bool mPresent = true;
    bool mEnabled = false;
    Quaternion mAttitude = Quaternion::Identity();
    Vector3 mRotationRate{0, 0, 0};
};

}  // namespace eng

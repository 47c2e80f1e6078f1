#include "engine/device/DeviceOrientation.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace eng {
namespace {

// A turn of aDegrees about a unit axis, counter-clockwise seen from the axis' tip.
Quaternion Turn(float aDegrees, float aX, float aY, float aZ) {
    const double half = static_cast<double>(aDegrees) * Mathf::DEG2RAD * 0.5;
    const float s = static_cast<float>(std::sin(half));
    return {aX * s, aY * s, aZ * s, static_cast<float>(std::cos(half))};
}

// From the earth frame (east, north, up) to the attitude's (west, south, up).
const Quaternion EARTH_TO_REFERENCE = Turn(180, 0, 0, 1);

}  // namespace

std::optional<Quaternion> AttitudeFromDeviceOrientation(const DeviceOrientationAngles& aAngles, float aScreenAngle) {
    if (!std::isfinite(aAngles.alpha) || !std::isfinite(aAngles.beta) || !std::isfinite(aAngles.gamma) ||
        !std::isfinite(aScreenAngle))
        return std::nullopt;
    // Intrinsic z-x'-y'': the device in the earth frame.
    const Quaternion device = Turn(aAngles.alpha, 0, 0, 1) * Turn(aAngles.beta, 1, 0, 0) * Turn(aAngles.gamma, 0, 1, 0);
    // The screen's picture is turned back by the screen angle about the device's z.
    const Quaternion screen = device * Turn(-Mathf::Repeat(aScreenAngle, 360.0f), 0, 0, 1);
    return (EARTH_TO_REFERENCE * screen).Normalized();
}

DeviceOrientationAngles DeviceOrientationForLook(float aElevation, float aBearing) {
    DeviceOrientationAngles angles;
    angles.alpha = Mathf::Repeat(360.0f - aBearing, 360.0f);
    angles.beta = Mathf::Clamp(aElevation, -90.0f, 90.0f) + 90.0f;
    angles.gamma = 0;
    return angles;
}

}  // namespace eng

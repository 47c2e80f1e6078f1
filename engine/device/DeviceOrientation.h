#pragma once
// A browser's `deviceorientation` event as the gyroscope's attitude.
//
// The event's angles follow the W3C definition: the device frame (x to the
// right of the screen, y to its top, z out of its face) is turned from the
// earth frame (x east, y north, z up) by alpha about z, then beta about the
// new x, then gamma about the newest y (degrees; alpha 0 = top to the north
// for an absolute reading, beta 90 = upright). The screen orientation angle
// (screen.orientation.angle: 0, 90, 180, 270) turns the picture on the
// device: 90 is landscape with the device's top to the left.
//
// The attitude is the turn of the screen frame into a reference frame with x
// west, y south, z up: the frame in which the game's sky camera formula (and
// so the simulated phone's attitude for `look ELEVATION BEARING`) puts bearing
// 0 to the north, 90 to the east, the horizon at elevation 0.
//
// `look E B` and the event, screen angle 0 (portrait, no roll), are the same attitude:
//     alpha = (360 - B) mod 360,  beta = E + 90,  gamma = 0
// e.g. look 0 0 = (0, 90, 0): upright, facing north; look -90 0 = (0, 0, 0):
// flat on its back on a table; look 0 90 = (270, 90, 0): upright, facing east;
// look 30 0 = (0, 120, 0): tilted up. At the horizon in landscape (screen
// angle 90): alpha = (90 - B) mod 360, beta = 0, gamma = -90.
#include <optional>

#include "engine/math/Quaternion.h"

namespace eng {

// The event's angles, in degrees.
struct DeviceOrientationAngles {
    float alpha = 0;
    float beta = 0;
    float gamma = 0;
};

// The attitude for the event's angles and the screen's orientation angle (any
// multiple of 90, negative too); none when an angle is not finite (a browser
// without the sensor sends nulls).
[[nodiscard]] std::optional<Quaternion> AttitudeFromDeviceOrientation(const DeviceOrientationAngles& aAngles,
                                                                      float aScreenAngle);

// The portrait event (screen angle 0, gamma 0) whose attitude looks aElevation
// above the horizon on aBearing, as `look` does; elevation clamped to [-90, 90].
[[nodiscard]] DeviceOrientationAngles DeviceOrientationForLook(float aElevation, float aBearing);

}  // namespace eng

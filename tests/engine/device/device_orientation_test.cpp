/*
 * Checks the conversion of a browser's orientation angles, together with its screen angle, into a
 * gyroscope attitude. The yardstick is the simulated phone: an elevation and bearing become a view
 * rotation, then an attitude, and the converted angles must give nearly the same rotation. The
 * attitude is also sent back through the sky camera's mapping, to show that the picture points the
 * right way and stands upright. The last test runs the whole path through a world, from gyroscope
 * to camera object.
 */
#include "engine/device/DeviceOrientation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/device/Gyroscope.h"
#include "engine/device/SimulatedPhone.h"
#include "engine/world/World.h"
#include "game/sky/GyroCamera.h"

namespace {

using eng::DeviceOrientationAngles;
using eng::Quaternion;
using eng::Vector3;

// The attitude the desktop's simulated phone takes for `look E B` (no calibration, as the stations have).
Quaternion LookAttitude(float aElevation, float aBearing) {
    return game::GyroCamera::AttitudeFor(eng::SimulatedPhone::ViewRotation(aElevation, aBearing), 0);
}

// The expectation records an empty result without stopping the test, so the identity fallback lets
// the remaining cases run instead of reading an empty optional.
Quaternion BrowserAttitude(DeviceOrientationAngles aAngles, float aScreenAngle) {
    const auto attitude = eng::AttitudeFromDeviceOrientation(aAngles, aScreenAngle);
    EXPECT_TRUE(attitude);
    return attitude.value_or(Quaternion::Identity());
}

TEST(DeviceOrientation, PhonePosesGiveTheAttitudeOfTheirLook) {
    // With the screen angle at 0 and the third angle at 0, elevation is beta minus 90 and bearing
    // is 360 minus alpha. South-west and up, {135, 130, 0}, thus gives 130 - 90 = 40 and 360 - 135
    // = 225.
    const struct {
        const char* pose;
        DeviceOrientationAngles angles;
        float screenAngle;
        float elevation, bearing;  // the `look` that shows the same sky
    } cases[] = {
        {"flat on its back on a table, top to the north", {0, 0, 0}, 0, -90, 0},
        {"upright portrait facing north", {0, 90, 0}, 0, 0, 0},
        {"turned 90 degrees right: facing east", {270, 90, 0}, 0, 0, 90},
        {"facing south", {180, 90, 0}, 0, 0, 180},
        {"tilted down 30 degrees", {0, 60, 0}, 0, -30, 0},
        {"tilted up 40 degrees, facing south-west", {135, 130, 0}, 0, 40, 225},
        {"landscape (top to the left), facing north", {90, 0, -90}, 90, 0, 0},
        {"landscape (top to the left), facing east", {0, 0, -90}, 90, 0, 90},
        {"landscape (top to the right), facing north", {270, 0, 90}, 270, 0, 0},
        {"the same, screen angle given as -90", {270, 0, 90}, -90, 0, 0},
        {"portrait upside down, facing north", {180, -90, 0}, 180, 0, 0},
    };
    for (const auto& c : cases) {
        const Quaternion browser = BrowserAttitude(c.angles, c.screenAngle);
        EXPECT_LT(Quaternion::Angle(browser, LookAttitude(c.elevation, c.bearing)), 0.05f) << c.pose;
        // And the sky camera looks where the look says, upright.
        const Quaternion camera = game::GyroCamera::CameraRotationFor(browser, 0);
        float elevation = 0, bearing = 0;
        eng::SimulatedPhone::ViewOfDirection(camera * Vector3::Forward(), elevation, bearing);
        EXPECT_NEAR(elevation, c.elevation, 0.05f) << c.pose;
        // Looking straight down, the forward vector has no horizontal part, so its bearing means
        // nothing and the camera's up vector lies level. The flat pose is therefore judged by
        // elevation and attitude alone.
        if (std::fabs(c.elevation) < 89) {
            // The difference is taken round the circle, so a computed 359.99 still matches an
            // expected 0.
            EXPECT_NEAR(std::fabs(eng::Mathf::DeltaAngle(bearing, c.bearing)), 0, 0.05f) << c.pose;
            // A level right vector rules out a roll to the side but is equally level when the
            // camera is upside down; the sign of the up vector's height tells those two apart.
            EXPECT_NEAR((camera * Vector3::Right()).y, 0, 1e-4f) << c.pose << ": rolled";
            EXPECT_GT((camera * Vector3::Up()).y, 0) << c.pose << ": upside down";
        }
    }
}

TEST(DeviceOrientation, TheDocumentedCorrespondenceWithLookHoldsEverywhere) {
    for (float elevation : {-90.0f, -60.0f, -5.0f, 0.0f, 20.0f, 75.0f, 90.0f})
        for (float bearing : {0.0f, 30.0f, 90.0f, 181.0f, 270.0f, 359.0f}) {
            const DeviceOrientationAngles angles = eng::DeviceOrientationForLook(elevation, bearing);
            // Repeat brings the result into the range below 360: bearing 30 gives alpha 330, and
            // bearing 0 gives 0 rather than 360.
            EXPECT_FLOAT_EQ(angles.alpha, eng::Mathf::Repeat(360 - bearing, 360));
            EXPECT_FLOAT_EQ(angles.beta, elevation + 90);
            // Whole rotations are compared here, not bearings, so straight up and straight down
            // can be included.
            EXPECT_LT(Quaternion::Angle(BrowserAttitude(angles, 0), LookAttitude(elevation, bearing)), 0.05f)
                << elevation << " " << bearing;
        }
}

TEST(DeviceOrientation, MissingAnglesGiveNoAttitude) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One angle that is not finite, or a screen angle that is not, is enough to give an empty
    // result.
    EXPECT_FALSE(eng::AttitudeFromDeviceOrientation({nan, 90, 0}, 0));
    EXPECT_FALSE(eng::AttitudeFromDeviceOrientation({0, nan, 0}, 0));
    EXPECT_FALSE(eng::AttitudeFromDeviceOrientation({0, 90, std::numeric_limits<float>::infinity()}, 0));
    EXPECT_FALSE(eng::AttitudeFromDeviceOrientation({0, 90, 0}, nan));
}

TEST(DeviceOrientation, TheSkyCameraOfABrowserAttitudeMatchesTheSimulatedPhones) {
    eng::World world;
    world.GetGyroscope().SetEnabled(true);
    eng::SceneObject* camera = world.CreateObject("SkyCamera");
    camera->AddComponent<game::GyroCamera>();
    world.GetSimulatedPhone().LookAt(25, 140, 0);
    world.Frame();
    const Vector3 forward = camera->Forward();
    const Vector3 up = camera->GetRotation() * Vector3::Up();

    // These angles describe the same look as before: 360 - 140 = 220 and 25 + 90 = 115. The
    // camera's earlier vectors are stored first because the next frame turns it again.
    world.GetGyroscope().SetAttitude(BrowserAttitude({220, 115, 0}, 0));
    world.Frame();
    EXPECT_TRUE(Vector3::Approximately(camera->Forward(), forward, 1e-3f));
    EXPECT_TRUE(Vector3::Approximately(camera->GetRotation() * Vector3::Up(), up, 1e-3f));
}

}  // namespace

/*
 * Drives a simulated phone and reads the result back through the world's gyroscope. LookAt sets a
 * view, at once or over some seconds; World::Frame moves a running turn on by one step, and the
 * view mapping turns each view into the attitude the gyroscope reports. The gyroscope has to be
 * enabled before its readings follow, so the turning tests switch it on first.
 */
#include <gtest/gtest.h>

#include "engine/world/World.h"
#include "engine/device/Gyroscope.h"
#include "engine/device/SimulatedPhone.h"
#include "engine/math/Mathf.h"

namespace {

using eng::Quaternion;
using eng::Vector3;

TEST(Gyroscope, AbsentOrOffReportsNoTurn) {
    eng::WorldOptions options;
    options.hasGyroscope = false;
    eng::World world(options);
    eng::Gyroscope& gyro = world.GetGyroscope();
    EXPECT_FALSE(gyro.IsPresent());
    // Switching on a device the world does not have is ignored without an error, and its attitude
    // stays at identity.
    gyro.SetEnabled(true);
    EXPECT_FALSE(gyro.IsEnabled());
    gyro.SetAttitude(Quaternion::Euler(10, 20, 30));
    EXPECT_EQ(gyro.Attitude(), Quaternion::Identity());

    eng::World phone;
    eng::Gyroscope& present = phone.GetGyroscope();
    EXPECT_TRUE(present.IsPresent());
    EXPECT_FALSE(present.IsEnabled());  // until someone switches it on
    // Values written while the gyroscope is off are kept but not shown: reads give identity and
    // zero here, and the same values appear once it is enabled below.
    present.SetAttitude(Quaternion::Euler(10, 20, 30));
    present.SetRotationRateUnbiased({1, 2, 3});
    EXPECT_EQ(present.Attitude(), Quaternion::Identity());
    EXPECT_EQ(present.RotationRateUnbiased(), Vector3::Zero());
    present.SetEnabled(true);
    EXPECT_EQ(present.Attitude(), Quaternion::Euler(10, 20, 30));
    EXPECT_EQ(present.RotationRateUnbiased(), (Vector3{1, 2, 3}));
}

TEST(SimulatedPhone, TurnsSmoothlyToTheViewThroughTheMapping) {
    eng::World world;
    eng::Gyroscope& gyro = world.GetGyroscope();
    gyro.SetEnabled(true);
    eng::SimulatedPhone& phone = world.GetSimulatedPhone();
    // A mapping like a real one: the attitude is the view turned about X.
    const Quaternion fix = Quaternion::Euler(90, 0, 0);
    // The attitude is fix inverse times the view, so multiplying by fix on the left gives the view
    // back; the checks below rely on that.
    phone.SetViewMapping([fix](const Quaternion& aView) { return fix.Inverse() * aView; });

    phone.LookAt(30, 350, 0);  // at once
    // Looking 30 degrees up is a pitch of -30, because a positive turn about X looks down.
    EXPECT_EQ(fix * gyro.Attitude(), Quaternion::Euler(-30, 350, 0));

    phone.LookAt(60, 10, 1.0f);  // the short way round: 20 degrees of bearing, not 340
    EXPECT_TRUE(phone.IsTurning());
    float lastBearingDelta = 0;
    for (int frame = 1; frame <= 30; ++frame) {
        world.Frame();
        const Vector3 forward = (fix * gyro.Attitude()) * Vector3::Forward();
        float elevation, bearing;
        eng::SimulatedPhone::ViewOfDirection(forward, elevation, bearing);
        EXPECT_GE(elevation, 30 - 1e-3f);
        EXPECT_LE(elevation, 60 + 1e-3f);
        // Progress is measured as the signed turn from 350, so the wrap at north does no harm: a
        // bearing of 0 counts as 10 and a bearing of 10 as 20.
        const float delta = eng::Mathf::DeltaAngle(350, bearing);
        EXPECT_GE(delta, lastBearingDelta - 1e-3f) << "frame " << frame;
        lastBearingDelta = delta;
    }
    EXPECT_FALSE(phone.IsTurning());
    EXPECT_NEAR(phone.Elevation(), 60, 1e-4f);
    EXPECT_NEAR(phone.Bearing(), 10, 1e-4f);
    EXPECT_EQ(fix * gyro.Attitude(), Quaternion::Euler(-60, 10, 0));
    world.Frame();
    EXPECT_EQ(gyro.RotationRateUnbiased(), Vector3::Zero());  // held still
}

TEST(SimulatedPhone, RotationRateMatchesTheChangeOfAttitude) {
    eng::World world;
    eng::Gyroscope& gyro = world.GetGyroscope();
    gyro.SetEnabled(true);
    eng::SimulatedPhone& phone = world.GetSimulatedPhone();
    // Without a duration the view is set at once, which gives the integration a known start.
    phone.LookAt(0, 0, 0);
    phone.LookAt(0, 90, 3.0f);
    // Integrating the body rate frame by frame gives back the attitude.
    Quaternion integrated = gyro.Attitude();
    // The one-second turn above ends within 30 frames, so three seconds need at most 90 and the
    // rest are still frames.
    for (int frame = 0; frame < 95; ++frame) {
        world.Frame();
        const Vector3 rate = gyro.RotationRateUnbiased();
        const float dt = world.GetTime().deltaTime;
        // A still frame has no axis to turn about and is skipped. The rate is in radians per
        // second about the phone's own axes, so the step goes on the right: pi/6 over 1/30 s is 1
        // degree.
        if (rate.Magnitude() > 0)
            integrated = integrated * Quaternion::AngleAxis(rate.Magnitude() * dt * eng::Mathf::RAD2DEG, rate);
    }
    EXPECT_EQ(integrated, gyro.Attitude());
    EXPECT_EQ(gyro.Attitude(), Quaternion::Euler(0, 90, 0));
}

TEST(SimulatedPhone, ViewOfDirection) {
    float e, b;
    eng::SimulatedPhone::ViewOfDirection(eng::SimulatedPhone::ViewRotation(40, 250) * Vector3::Forward(), e, b);
    EXPECT_NEAR(e, 40, 1e-3f);
    EXPECT_NEAR(b, 250, 1e-3f);
    eng::SimulatedPhone::ViewOfDirection({1, 0, 0}, e, b);
    EXPECT_NEAR(e, 0, 1e-4f);
    EXPECT_NEAR(b, 90, 1e-4f);  // bearings turn from +Z towards +X
}

}  // namespace

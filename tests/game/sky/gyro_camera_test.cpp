/*
 * Checks how the phone's attitude turns the sky camera and which events its pitch sends. The
 * simulated phone is aimed, a frame is run, and the camera's rotation or the logged events are
 * compared. Pitch grows downwards, so looking 35 degrees up reads as 325, and the thresholds are
 * easier to follow with that in mind. The thresholds keep state, so the sequence of aims within a
 * test is part of what it checks. The last tests cover a device without the sensor and two other
 * components that read the gyroscope.
 */
#include <gtest/gtest.h>

#include "engine/world/World.h"
#include "engine/device/Gyroscope.h"
#include "engine/device/SimulatedPhone.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Text.h"
#include "game/events/EventManager.h"
#include "game/sky/GyroCamera.h"
#include "game/sky/GyroContainer.h"
#include "game/sky/GyroControl.h"
#include "tests/game/sky/SkyTestSupport.h"

namespace {

using eng::Quaternion;
using eng::Vector3;
using game::EGlobalEvent;
using skytest::Names;

TEST(GyroCameraFormula, TheDocumentedRotationAndItsInverse) {
    // Euler(90, 180, 180) is a quarter turn about X.
    EXPECT_EQ(Quaternion::Euler(90, 180, 180), (Quaternion{0.7071068f, 0, 0, 0.7071068f}));
    EXPECT_EQ(Quaternion::Euler(0, 0, 180), (Quaternion{0, 0, 1, 0}));
    const Quaternion attitude = Quaternion::Euler(12, 34, 56);
    // With no calibration the attitude sits between two fixed turns: a quarter turn about X on the
    // left and a half turn about Z on the right. The order matters, as quaternion products do not
    // commute.
    EXPECT_EQ(game::GyroCamera::CameraRotationFor(attitude, 0),
              (Quaternion{0.7071068f, 0, 0, 0.7071068f} * attitude * Quaternion{0, 0, 1, 0}));
    // Calibration is a turn about the vertical axis put in front of the rest, so 20 turns the view
    // by -20 and leaves its pitch alone.
    EXPECT_EQ(game::GyroCamera::CameraRotationFor(attitude, 20),
              Quaternion::Euler(0, -20, 0) * game::GyroCamera::CameraRotationFor(attitude, 0));
    // Going from view to attitude and back must give the same view. The elevations stop just short
    // of straight up and down.
    for (float elevation : {-89.0f, -30.0f, 0.0f, 15.0f, 45.0f, 70.0f, 89.5f})
        for (float bearing : {0.0f, 45.0f, 180.0f, 359.0f})
            for (float calibration : {0.0f, 33.0f}) {
                const Quaternion view = eng::SimulatedPhone::ViewRotation(elevation, bearing);
                EXPECT_EQ(game::GyroCamera::CameraRotationFor(game::GyroCamera::AttitudeFor(view, calibration), calibration),
                          view)
                    << elevation << " " << bearing;
            }
}

// A bare world with the event bus, a log and one gyro camera. The log hears all four pitch events,
// so an empty result means that none of them was sent.
struct GyroCameraTest : ::testing::Test {
    eng::World world;
    eng::SceneObject* camera = nullptr;
    game::GyroCamera* gyro = nullptr;
    skytest::EventLog* log = nullptr;

    void SetUp() override {
        world.CreateObject("Events")->AddComponent<game::EventManager>();
        log = world.CreateObject("Log")->AddComponent<skytest::EventLog>();
        log->Listen<EGlobalEvent::OnDeviceLookDown>();
        log->Listen<EGlobalEvent::OnDeviceLookForward>();
        log->Listen<EGlobalEvent::OnLookingForConstellation>();
        log->Listen<EGlobalEvent::OnStopLookingForConstellation>();
        world.GetGyroscope().SetEnabled(true);
        camera = world.CreateObject("SkyCamera");
        gyro = camera->AddComponent<game::GyroCamera>();
    }
    // Holds the phone so that the camera looks aElevation above the horizon.
    Names Look(float aElevation, float aBearing = 0) {
        // The zero duration puts the phone there at once, so the single frame below already sees
        // the final attitude.
        world.GetSimulatedPhone().LookAt(aElevation, aBearing, 0);
        world.Frame();
        return log->Take();
    }
};

TEST_F(GyroCameraTest, CameraFollowsThePhone) {
    Look(35, 120);
    EXPECT_TRUE(Vector3::Approximately(camera->Forward(), eng::SimulatedPhone::ViewRotation(35, 120) * Vector3::Forward(),
                                       1e-5f));
    // Euler angles are given from 0 to 360 here, so 35 above the horizon is 360 - 35 = 325.
    EXPECT_NEAR(camera->GetEulerAngles().x, 325.0f, 1e-3f);  // pitch above the horizon
}

// Two thresholds with a gap: look-down starts at a pitch of 30 and ends at 5. Between them the
// last state holds, which keeps a hand trembling near one limit from sending a stream of events.
TEST_F(GyroCameraTest, LookDownAndForwardThresholds) {
    EXPECT_EQ(Look(0), Names{});
    // The first move below the horizon ends the sky check; from then on only the look-down bands speak.
    EXPECT_EQ(Look(-1), Names{"OnStopLookingForConstellation"});
    // Steps through the whole gap on the way down; nothing may be sent before 30.
    for (float below = 2; below <= 29; ++below) EXPECT_EQ(Look(-below), Names{}) << below;
    EXPECT_EQ(Look(-10), Names{});
    EXPECT_EQ(Look(0), Names{});
    EXPECT_EQ(Look(-29.9f), Names{});
    EXPECT_EQ(Look(-30), Names{"OnDeviceLookDown"});
    EXPECT_EQ(Look(-60), Names{});
    EXPECT_EQ(Look(-90), Names{});  // straight down is still looking down
    // Still one degree above the lower limit, so the camera counts as looking down although it is
    // far past 30 on the way back.
    EXPECT_EQ(Look(-6), Names{});
    EXPECT_EQ(Look(-5), Names{"OnDeviceLookForward"});
    EXPECT_EQ(Look(-4), Names{});
    EXPECT_EQ(Look(-45), Names{"OnDeviceLookDown"});
    // Straight up is past 90 as a pitch (270): looking forward again.
    EXPECT_EQ(Look(90), (Names{"OnDeviceLookForward", "OnLookingForConstellation"}));
    EXPECT_TRUE(gyro->IsCheckingForConstellation());
    EXPECT_FALSE(gyro->IsLookingDown());
}

// The horizon itself belongs to neither side, so 0 keeps the last state: going -10, 0, 10 sends
// its event at 10 and not at 0.
TEST_F(GyroCameraTest, SkyCheckStartsSetAndFlipsOncePerCrossing) {
    EXPECT_EQ(Look(30), Names{});  // already flagged: nothing at the start
    EXPECT_EQ(Look(0), Names{});   // exactly the horizon changes nothing
    EXPECT_EQ(Look(-10), Names{"OnStopLookingForConstellation"});
    EXPECT_EQ(Look(0), Names{});
    EXPECT_EQ(Look(10), Names{"OnLookingForConstellation"});
    EXPECT_EQ(Look(-10), Names{"OnStopLookingForConstellation"});
    EXPECT_EQ(Look(-10), Names{});
    EXPECT_EQ(Look(10), Names{"OnLookingForConstellation"});
    EXPECT_EQ(Look(80), Names{});
}

// The offset is the change in Euler angles since the frame before, so each check first needs a
// frame to measure from. Only the second aim of a pair counts.
TEST_F(GyroCameraTest, ParallaxFeedOnlyBetweenTheHorizonAndSeventyAbove) {
    Look(80, 10);
    world.GetSimulatedPhone().LookAt(80, 20, 0);
    world.Frame();
    // The bearing moved by 10, but 80 above the horizon is outside the band, so the offset stays
    // zero.
    EXPECT_EQ(gyro->GetOffsetRotation(), Vector3::Zero());  // pitch 280
    Look(60, 10);
    world.GetSimulatedPhone().LookAt(60, 14, 0);
    world.Frame();
    EXPECT_TRUE(Vector3::Approximately(gyro->GetOffsetRotation(), {0, 4, 0}, 1e-3f));  // pitch 300
    world.Frame();
    EXPECT_TRUE(Vector3::Approximately(gyro->GetOffsetRotation(), Vector3::Zero(), 1e-6f));  // held still
    // Look empties the log, so this covers the frames since the last Look: turning within the sky
    // sends nothing.
    EXPECT_EQ(log->Take(), Names{});
    // No wrapping: crossing bearing 0 shows as a jump of about 358.
    world.GetSimulatedPhone().LookAt(40, 359, 0);
    world.Frame();
    world.GetSimulatedPhone().LookAt(40, 1, 0);
    world.Frame();
    // The new bearing minus the old one, 1 - 359 = -358, where the real turn was 2 degrees. Users
    // of the offset have to expect this.
    EXPECT_NEAR(gyro->GetOffsetRotation().y, -358.0f, 1e-2f);
}

TEST(GyroCameraWithoutGyroscope, ShowsTheMessageAndStillChecksThePitch) {
    eng::WorldOptions options;
    options.hasGyroscope = false;
    eng::World world(options);
    world.CreateObject("Events")->AddComponent<game::EventManager>();
    auto* log = world.CreateObject("Log")->AddComponent<skytest::EventLog>();
    log->Listen<EGlobalEvent::OnDeviceLookDown>();
    eng::SceneObject* camera = world.CreateObject("SkyCamera");
    auto* gyro = camera->AddComponent<game::GyroCamera>();
    auto* label = world.CreateObject("Info")->AddComponent<eng::Text>();
    gyro->gyroInfoText = label;
    // A pitch of 40 is beyond the look-down limit of 30, so the check must fire on a rotation that
    // no sensor has set.
    camera->SetRotation(Quaternion::Euler(40, 0, 0));  // tilted down by hand
    world.GetSimulatedPhone().LookAt(50, 0, 0);        // a phone without sensor turns nothing
    world.Frame();
    EXPECT_EQ(label->GetText(), game::GyroCamera::NO_GYROSCOPE_TEXT);
    EXPECT_EQ(camera->GetRotation(), Quaternion::Euler(40, 0, 0));
    EXPECT_EQ(log->Take(), Names{"OnDeviceLookDown"});
}

TEST(GyroContainer, FollowsTheHeadingLevel) {
    eng::World world;
    world.CreateObject("Events")->AddComponent<game::EventManager>();
    world.CreateObject("SkyCamera")->AddComponent<game::GyroCamera>();  // the phone aims through its formula
    eng::SceneObject* holder = world.CreateObject("Dome");
    // Starts with some pitch and roll so that the zeros expected below show that the container
    // levels itself and does not just keep its angles.
    holder->SetEulerAngles({10, 0, 5});
    holder->AddComponent<game::GyroContainer>();
    world.Frame();  // it switches the gyroscope on when it first runs
    EXPECT_TRUE(world.GetGyroscope().IsEnabled());
    // Jumps to the starting tilt first, so that the timed turn below changes only the bearing.
    world.GetSimulatedPhone().LookAt(20, 0, 0);
    world.GetSimulatedPhone().LookAt(20, 30, 1.0f);
    // The turn takes one second, 30 frames; the five extra ones let the container take in the end
    // of it.
    for (int i = 0; i < 35; ++i) world.Frame();
    const Vector3 euler = holder->GetEulerAngles();
    EXPECT_NEAR(euler.x, 0, 1e-4f);
    EXPECT_NEAR(euler.z, 0, 1e-4f);
    // The rate is read about the device's axes: with the phone tilted 20 degrees
    // up, its Y axis is not vertical, so the heading follows at cos(20).
    EXPECT_NEAR(euler.y, 30.0f * std::cos(20.0f * eng::Mathf::DEG2RAD), 0.5f);
}

// This component puts a container between the camera and its old parent and turns the camera
// inside it. Its limits, 45 and 25, are not those of GyroCamera.
TEST(GyroControl, ContainerAndItsOwnThresholds) {
    eng::World world;
    world.CreateObject("Events")->AddComponent<game::EventManager>();
    auto* log = world.CreateObject("Log")->AddComponent<skytest::EventLog>();
    log->Listen<EGlobalEvent::OnDeviceLookDown>();
    log->Listen<EGlobalEvent::OnDeviceLookForward>();
    world.GetGyroscope().SetEnabled(true);
    eng::SceneObject* rig = world.CreateObject("Rig");
    eng::SceneObject* camera = world.CreateObject("Cam", rig);
    camera->SetLocalPosition({0, 1, 0});
    auto* gyroText = world.CreateObject("GyroText")->AddComponent<eng::Text>();
    auto* camText = world.CreateObject("CamText")->AddComponent<eng::Text>();
    // Fields are set before the component is created, as content would.
    camera->SetActive(false);
    auto* control = camera->AddComponent<game::GyroControl>();
    control->gyroEulerText = gyroText;
    control->camEulerText = camText;
    camera->SetActive(true);
    ASSERT_TRUE(control->gyroEnabled);
    // Fetched after activation, because that is when the camera gets its new parent. The container
    // takes over the camera's place, and the rig stays above it.
    eng::SceneObject* container = camera->GetParent();
    ASSERT_NE(container, rig);
    EXPECT_EQ(container->GetName(), "CAM_ARContainer");
    EXPECT_EQ(container->GetParent(), rig);
    EXPECT_EQ(container->GetPosition(), (Vector3{0, 1, 0}));
    EXPECT_EQ(container->GetRotation(), (Quaternion{0.5f, 0.5f, -0.5f, 0.5f}));
    // Attitudes that tilt the camera down by a given pitch, through the container.
    const auto tilt = [&](float aPitch) {
        const Quaternion world_ = Quaternion::Euler(aPitch, 0, 0);
        // The camera's world rotation is container * attitude * rot. Solving for the attitude puts
        // the two inverses on the outside, in this order.
        world.GetGyroscope().SetAttitude(container->GetRotation().Inverse() * world_ * control->rot.Inverse());
        world.Frame();
        return log->Take();
    };
    EXPECT_EQ(tilt(44), Names{});
    // Reaching the limit exactly is enough, here and at 25; one degree before either of them
    // nothing is sent.
    EXPECT_EQ(tilt(45), Names{"OnDeviceLookDown"});
    EXPECT_EQ(tilt(26), Names{});
    EXPECT_EQ(tilt(25), Names{"OnDeviceLookForward"});
    // Searching backwards from position 0 can only match at the start, so this is a test for a
    // prefix. The numbers after it are left open.
    EXPECT_EQ(gyroText->GetText().rfind("Gyro : (", 0), 0u);
    EXPECT_EQ(camText->GetText().rfind("Cam : (", 0), 0u);
}

}  // namespace

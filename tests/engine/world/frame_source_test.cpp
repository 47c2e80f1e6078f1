/*
 * Checks how long a frame lasts under two frame sources: a headless one with fixed frames of a
 * thirtieth of a second, and one that is told each duration. The source also settles whether the
 * world's clock is virtual. The time scale changes scaled time and leaves unscaled time alone.
 */
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Clock.h"
#include "engine/device/Gyroscope.h"
#include "engine/input/Input.h"
#include "engine/world/FrameSource.h"
#include "engine/world/World.h"

namespace {

TEST(FrameSources, HeadlessTimeIsExactFramesOfAThirtiethAtAnyScale) {
    eng::HeadlessBackend backend;
    eng::WorldOptions options;
    options.frames = &backend;
    eng::World world(options);
    backend.Attach(world);
    EXPECT_TRUE(world.GetClock().IsVirtual());
    world.SetTimeScale(0.5f);
    for (int i = 0; i < 90; ++i) world.Frame();
    // Compared exactly on purpose: 90 frames of a thirtieth must give 3 with no rounding drift.
    EXPECT_EQ(world.GetTime().unscaledTime, 3.0);
    EXPECT_EQ(world.GetTime().realtimeSinceStartup, 3.0);
    EXPECT_EQ(world.GetTime().time, 1.5);
    EXPECT_FLOAT_EQ(world.GetTime().unscaledDeltaTime, 1.0f / 30);
}

TEST(FrameSources, MeasuredFramesLastWhatWasMeasuredAndTheClockStaysReal) {
    eng::MeasuredTime frames;
    eng::WorldOptions options;
    options.frames = &frames;
    eng::World world(options);
    EXPECT_FALSE(world.GetClock().IsVirtual());
    world.SetTargetFrameRate(60);
    world.Frame();  // nothing measured yet: one period of the target rate
    EXPECT_DOUBLE_EQ(world.GetTime().unscaledTime, 1.0 / 60);
    frames.SetNextFrameDuration(0.25);
    world.SetTimeScale(2);
    world.Frame();
    EXPECT_DOUBLE_EQ(world.GetTime().unscaledTime, 1.0 / 60 + 0.25);
    // The first frame ran at scale 1; the second adds 0.25 times 2, which is 0.5.
    EXPECT_DOUBLE_EQ(world.GetTime().time, 1.0 / 60 + 0.5);
    EXPECT_FLOAT_EQ(world.GetTime().deltaTime, 0.5f);
}

TEST(FrameSources, TheEngineSystemsAreThereFromConstruction) {
    eng::World world;
    EXPECT_EQ(world.TryGet<eng::Input>(), &world.GetInput());
    EXPECT_EQ(&world.Get<eng::Gyroscope>(), &world.GetGyroscope());
}

}  // namespace

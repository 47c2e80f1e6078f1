/*
 * Checks coroutines that components start and the world resumes while it runs its frames. Runner
 * supplies the sample routines and notes what happened with the frame number, so the tests can
 * compare both order and timing. StartRoutine runs a routine up to its first wait, world.Frame()
 * carries it on, and the returned handle tells whether it is still running.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world/World.h"

namespace {

struct Runner : eng::Component {
    std::vector<std::string> log;
    std::int64_t Frame() const { return GetWorld().GetTime().frameCount; }
    // Adds the frame to the text, as in "next@1"; before the first Frame() call the count is 0.
    void Note(const std::string& aWhat) { log.push_back(aWhat + "@" + std::to_string(Frame())); }

    eng::Routine Waits() {
        Note("begin");
        co_await eng::WaitNextFrame{};
        Note("next");
        co_await eng::WaitFrames{3};
        Note("frames");
        co_await eng::WaitSeconds{1.0f};
        Note("seconds");
        co_await eng::WaitEndOfFrame{};
        Note("end-of-frame");
    }

    // A Task hands its co_return value to whoever awaits it: 21 becomes 42, and the parent goes on
    // in the same frame, 1.
    eng::Task<int> Child(int aValue) {
        co_await eng::WaitNextFrame{};
        co_return aValue * 2;
    }
    eng::Routine Parent() {
        const int result = co_await Child(21);
        Note("child=" + std::to_string(result));
    }

    // Has no end of its own, so it suits the tests in which something else must stop it.
    eng::Routine Forever() {
        for (;;) {
            co_await eng::WaitNextFrame{};
            Note("tick");
        }
    }

    eng::Routine Fails() {
        // Waiting first moves the throw out of StartRoutine and into a later world.Frame().
        co_await eng::WaitNextFrame{};
        throw std::runtime_error("boom");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    // Must stay declared before runner, whose initialiser uses it; members are initialised in
    // order of declaration.
    eng::World world;
    Runner* runner = world.CreateObject("R")->AddComponent<Runner>();
    void Frames(int aCount) {
        for (int i = 0; i < aCount; ++i) world.Frame();
    }
};

TEST_F(RoutineTest, AwaitablesResumeAtTheirFrame) {
    runner->StartRoutine(runner->Waits());
    Frames(40);
    // 1 s at 30 fps after frame 4 is frame 34; end of frame resumes in that same frame.
    EXPECT_EQ(runner->log, (std::vector<std::string>{"begin@0", "next@1", "frames@4", "seconds@34",
                                                     "end-of-frame@34"}));
}

TEST_F(RoutineTest, NestedRoutineGivesItsResult) {
    auto handle = runner->StartRoutine(runner->Parent());
    EXPECT_TRUE(handle.IsRunning());
    Frames(1);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"child=42@1"}));
    EXPECT_TRUE(handle.IsFinished());
}

TEST_F(RoutineTest, StopOneStopAllAndOwnerDeactivation) {
    auto a = runner->StartRoutine(runner->Forever());
    auto b = runner->StartRoutine(runner->Forever());
    Frames(1);
    runner->StopRoutine(a);
    Frames(1);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(b.IsRunning());
    // Both routines tick in frame 1, and after the stop one tick is left in frame 2.
    EXPECT_EQ(runner->log, (std::vector<std::string>{"tick@1", "tick@1", "tick@2"}));
    runner->GetObject().SetActive(false);
    EXPECT_FALSE(b.IsRunning());
    runner->GetObject().SetActive(true);
    runner->StartRoutine(runner->Forever());
    runner->StopAllRoutines();
    // The count covers the whole world, so neither the new routine nor the two stopped before it
    // may still be registered.
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(RoutineTest, RoutineEndsWithItsDestroyedOwner) {
    auto handle = runner->StartRoutine(runner->Forever());
    world.Destroy(&runner->GetObject());
    Frames(2);
    // After Destroy the test uses the handle and the world but not runner, whose object is gone.
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(RoutineTest, AwaitingAnotherRoutineWaitsForItsEnd) {
    struct Waiter : eng::Component {
        bool done = false;
        eng::Routine WaitFor(eng::RoutineHandle aOther) {
            co_await aOther;
            done = true;
        }
    };
    auto* waiter = runner->GetObject().AddComponent<Waiter>();
    auto child = runner->StartRoutine(runner->Child(1));  // Task<int> started on its own
    waiter->StartRoutine(waiter->WaitFor(child));
    EXPECT_FALSE(waiter->done);
    Frames(2);
    EXPECT_TRUE(waiter->done);
}

TEST_F(RoutineTest, AFailingRoutineIsLoggedAndEnds) {
    auto handle = runner->StartRoutine(runner->Fails());
    // The exception must not come out of Frame(), or the test would fail here.
    Frames(2);
    EXPECT_TRUE(handle.IsFinished());
}

TEST_F(RoutineTest, WaitUntilChecksFromTheNextFrame) {
    struct Gate : eng::Component {
        bool open = false;
        // -1 stands for not passed yet, since 0 is a real frame count.
        int passedAt = -1;
        eng::Routine Pass() {
            co_await eng::WaitUntil{[this] { return open; }};
            passedAt = static_cast<int>(GetWorld().GetTime().frameCount);
        }
    };
    auto* gate = runner->GetObject().AddComponent<Gate>();
    gate->open = true;
    gate->StartRoutine(gate->Pass());
    // The gate is already open, yet starting the routine does not pass it: the condition is first
    // looked at in frame 1.
    EXPECT_EQ(gate->passedAt, -1);
    Frames(1);
    EXPECT_EQ(gate->passedAt, 1);
}

}  // namespace

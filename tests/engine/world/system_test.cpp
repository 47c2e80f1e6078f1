/*
 * Checks when a world calls its systems: at the phases they were added for, on quit and on
 * destruction. The recorders write to one shared list, which the test clears between steps and
 * which outlives the world, so that the destructors can still write to it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world/World.h"
#include "engine/world/System.h"

namespace {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Records each phase it runs at, and its quit and destruction.
class PhaseRecorder : public eng::System {
public:
    explicit PhaseRecorder(std::string aName) : mName(std::move(aName)) {}
    ~PhaseRecorder() override { Calls().push_back(mName + ":destroyed"); }
    void OnFrame(eng::FramePhase aPhase) override {
        Calls().push_back(mName + ":" + std::to_string(static_cast<int>(aPhase)));
    }
    void OnQuit() override { Calls().push_back(mName + ":quit"); }

private:
    std::string mName;
};

class OtherRecorder : public PhaseRecorder {
public:
    OtherRecorder() : PhaseRecorder("B") {}
};

TEST(WorldSystems, RunAtTheirPhasesInFrameOrderAndAreReachedByType) {
    Calls().clear();
    {
        eng::World world;
        EXPECT_EQ(world.TryGet<PhaseRecorder>(), nullptr);
        // The phases are given as Render, then Input, yet the log below shows A at 0 before 3: the
        // frame's order counts, not the list's.
        auto& a = world.Add<PhaseRecorder>({eng::FramePhase::Render, eng::FramePhase::Input}, "A");
        world.Add<OtherRecorder>({eng::FramePhase::Input});
        // OtherRecorder derives from PhaseRecorder, but the lookup by the base type must still
        // give A.
        EXPECT_EQ(&world.Get<PhaseRecorder>(), &a);
        EXPECT_NE(world.TryGet<OtherRecorder>(), nullptr);

        world.Frame();
        EXPECT_EQ(Calls(), (std::vector<std::string>{"A:0", "B:0", "A:3"}));
        Calls().clear();
        world.Quit();
        EXPECT_EQ(Calls(), (std::vector<std::string>{"A:quit", "B:quit"}));
        Calls().clear();
    }
    // Destroyed last added first.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"B:destroyed", "A:destroyed"}));
}

}  // namespace

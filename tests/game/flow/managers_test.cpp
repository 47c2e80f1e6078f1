/*
 * Runs the manager loading in small worlds whose templates are built from JSON strings, and checks
 * which managers come to life, in what order and on which frame. Every test manager writes its
 * letter to one shared list as it is created, and the tests drain that list to compare the order.
 * The fixture clears the list and the declared dependencies before a test; the test may declare
 * its own, boots a Managers object for one frame, and then loads at once or frame by frame.
 * Loading follows the boot because the Managers object registers itself only in its first frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/world/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Content.h"
#include "game/flow/Managers.h"
#include "tests/game/LogCapture.h"

namespace {

using eng::LogLevel;
using game::DependencyAttribute;
using game::Managers;
using gametest::LogCapture;

// Global because the world builds the components itself, so they have no way to reach the fixture
// that reads the letters.
std::vector<std::string> gCreated;

template <char N>
class Mgr : public eng::Component {
public:
    // Runs for active objects only: an inactive manager exists and can be found but leaves no
    // letter here.
    void OnCreate() override { gCreated.push_back(std::string(1, N)); }
};
using MgrA = Mgr<'A'>;
using MgrB = Mgr<'B'>;
using MgrC = Mgr<'C'>;
using MgrD = Mgr<'D'>;  // never given a template

class ManagersTest : public ::testing::Test {
protected:
    // The registry is shared by the whole process, so once per suite is enough. It has to happen
    // before a template is instantiated, since the JSON names its component types by these
    // strings.
    static void SetUpTestSuite() {
        auto& registry = eng::ComponentRegistry::Get();
        registry.Register<Managers>("Managers");
        registry.Register<MgrA>("MgrA");
        registry.Register<MgrB>("MgrB");
        registry.Register<MgrC>("MgrC");
        registry.Register<MgrD>("MgrD");
    }
    // Also called by hand between the cases of the dependency test, so it must stay repeatable on
    // the same fixture.
    void SetUp() override {
        gCreated.clear();
        for (const char* name : {"MgrA", "MgrB", "MgrC"})
            content.AddTemplate(std::string("templates/managers/") + name,
                                std::string(R"({"components": [{"type": ")") + name + R"("}]})");
        // Named after no component on it: skipped.
        content.AddTemplate("templates/managers/Stray", R"({"components": [{"type": "MgrD"}]})");
        // The same class again: the first template wins.
        content.AddTemplate("templates/Other/MgrA", R"({"components": [{"type": "MgrA"}], "active": false})");
        // Declarations belong to the class and outlive the fixture. Declaring with no dependencies
        // wipes what an earlier test set; without it a leftover "A needs C" would reorder the next
        // load.
        DependencyAttribute::Declare<MgrA>();
        DependencyAttribute::Declare<MgrB>();
        DependencyAttribute::Declare<MgrC>();
    }
    // A Managers object listing aList (asset paths, null for an empty entry), run for one frame.
    Managers* Boot(const std::string& aList) { return Boot(world, aList); }
    // aList is pasted into the JSON as it stands, so it must be a complete array such as "[]". The
    // first check also holds when an older world is already ready, as with the second world of the
    // dependency order test.
    Managers* Boot(eng::World& aWorld, const std::string& aList) {
        const auto& boot = content.AddTemplate(
            "templates/Boot", R"({"name": "Managers", "components": [{"type": "Managers", "m_ManagerTemplates": )" +
                                  aList + "}]}");
        eng::SceneObject* object = aWorld.Instantiate(boot);
        EXPECT_FALSE(Managers::IsReady());  // registration is at its first frame
        aWorld.Frame();
        EXPECT_TRUE(Managers::IsReady());
        return object->GetComponent<Managers>();
    }
    // Hands over the letters and leaves the list empty, so each call shows only what was created
    // since the one before.
    std::vector<std::string> Take() { return std::exchange(gCreated, {}); }

    // Must stay above the world: members are built in order and the world's options point at this
    // content, which also has to outlive it.
    eng::Content content;
    eng::WorldOptions Options() {
        eng::WorldOptions options;
        options.content = &content;
        return options;
    }
    eng::World world{Options()};
    LogCapture log;
};

const char* ABC = R"(["templates/managers/MgrA", "templates/managers/MgrB", "templates/managers/MgrC"])";

TEST_F(ManagersTest, TheAsyncLoadLinksThenCreatesOneManagerAFrame) {
    Managers* managers = Boot(ABC);
    auto info = Managers::LoadAsync(true);
    struct Step {
        std::vector<std::string> created;
        float progress;
        bool done;
    };
    // Progress counts the managers finished before the current frame: the fifth frame creates B
    // and reports 1/3 for A alone. The last frame is done while still showing 2/3, so completion
    // is read from IsDone and not from the progress.
    const Step steps[] = {
        {{}, 0, false}, {{}, 0, false}, {{}, 0, false},  // one type linked a frame
        {{"A"}, 0, false}, {{"B"}, 1.f / 3, false}, {{"C"}, 2.f / 3, true},
    };
    for (const Step& step : steps) {
        world.Frame();
        EXPECT_EQ(Take(), step.created) << "frame " << world.GetTime().frameCount;
        EXPECT_FLOAT_EQ(info->Progress(), step.progress);
        EXPECT_EQ(info->IsDone(), step.done);
    }
    EXPECT_TRUE(Managers::IsLoaded());
    // Copies under the Managers object, named exactly as their templates.
    ASSERT_EQ(managers->GetObject().GetChildCount(), 3u);
    EXPECT_EQ(managers->GetObject().GetChild(0)->GetName(), "MgrA");
    EXPECT_EQ(managers->GetObject().GetScene()->GetName(), "DontDestroyOnLoad");
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(ManagersTest, ADeclaredDependencyIsCreatedFirstAndTheAuthoredOrderBreaksTies) {
    // A now waits for C. B and C are both free and keep their authored order, and A follows, so A,
    // B, C turns into B, C, A.
    DependencyAttribute::Declare<MgrA, MgrC>();
    Boot(ABC);
    auto info = Managers::LoadAsync(true);
    // Three frames link the types and three create the managers.
    for (int i = 0; i < 6; ++i) world.Frame();
    EXPECT_TRUE(info->IsDone());
    EXPECT_EQ(Take(), (std::vector<std::string>{"B", "C", "A"}));

    // The same order at once, and without dependencies the authored one.
    eng::World second(Options());
    // The new world has nothing loaded yet, but the declaration is per class, so it orders this
    // load as well.
    Boot(second, ABC);
    Managers::Load(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"B", "C", "A"}));
    Managers::Load(true);  // loaded: nothing more
    EXPECT_TRUE(Take().empty());
}

TEST_F(ManagersTest, WithoutDependenciesTheLoadTakesOneFrameAManagerInAuthoredOrder) {
    DependencyAttribute::Declare<MgrA, MgrC>();  // ignored
    Boot(ABC);
    // Passing false leaves out the linking frames: A appears on the very first frame and the load
    // ends after three instead of six.
    auto info = Managers::LoadAsync(false);
    world.Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"A"}));
    world.Frame();
    world.Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"B", "C"}));
    EXPECT_TRUE(info->IsDone());
}

TEST_F(ManagersTest, StrayEmptyAndRepeatedTemplatesAreSkipped) {
    // Entry by entry: null is skipped, Stray has no component of its name, MgrB loads, the
    // inactive MgrA is kept as the first of its class, and the last MgrA is a repeat. Had the
    // repeat won, the list would also hold an "A".
    Boot(R"([null, "templates/managers/Stray", "templates/managers/MgrB", "templates/Other/MgrA", "templates/managers/MgrA"])");
    Managers::Load(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"B"}));  // the inactive first MgrA template is created, not run
    EXPECT_EQ(world.FindObject("Managers/Stray"), nullptr);
    EXPECT_NE(Managers::Get<MgrA>(), nullptr);  // found although inactive
}

TEST_F(ManagersTest, GetFindsAManagerUnderTheManagersObjectAndCachesIt) {
    EXPECT_EQ(Managers::Get<MgrB>(), nullptr);  // before the Managers component has run
    Boot(ABC);
    Managers::Load(true);
    MgrB* b = Managers::Get<MgrB>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetObject().GetParent()->GetName(), "Managers");
    // Switching the object off must not lose the manager: the next Get has to return the same
    // pointer.
    b->GetObject().SetActive(false);
    EXPECT_EQ(Managers::Get<MgrB>(), b);
    EXPECT_EQ(Managers::Get<MgrD>(), nullptr);
}

TEST_F(ManagersTest, NothingToLoadMarksTheRecordDoneAtOnce) {
    Boot("[]");
    // No frame runs between this call and the check, so an empty list has to complete inside the
    // call itself.
    auto info = Managers::LoadAsync(true);
    EXPECT_TRUE(info->IsDone());
    EXPECT_TRUE(Managers::IsLoaded());
    auto again = Managers::LoadAsync(true);
    EXPECT_TRUE(again->IsDone());
}

TEST_F(ManagersTest, DependenciesThatCannotBeMetStopTheLoadWithAnErrorNamingThem) {
    const struct {
        const char* what;
        std::function<void()> declare;
        std::string message;
    } cases[] = {
        {"missing", [] { DependencyAttribute::Declare<MgrB, MgrD>(); }, "Manager MgrD not found and MgrB need that!"},
        {"itself", [] { DependencyAttribute::Declare<MgrB, MgrB>(); }, "Manager MgrB depends on itself"},
        {"each other",
         [] {
             DependencyAttribute::Declare<MgrA, MgrB>();
             DependencyAttribute::Declare<MgrB, MgrA>();
         },
         "Managers MgrB and MgrA depend on each other"},
        {"a cycle of three",
         [] {
             DependencyAttribute::Declare<MgrA, MgrB>();
             DependencyAttribute::Declare<MgrB, MgrC>();
             DependencyAttribute::Declare<MgrC, MgrA>();
         },
         "Managers depend on each other in a cycle: MgrA -> MgrB -> MgrC -> MgrA"},
    };
    for (const auto& c : cases) {
        // The framework calls this once per test, not per case. Repeating it gives every case a
        // clean set of declarations, whatever the order of the table.
        SetUp();
        c.declare();
        // At once: the failure reaches the caller.
        {
            eng::World atOnce(Options());
            Boot(atOnce, ABC);
            try {
                Managers::Load(true);
                ADD_FAILURE() << c.what << ": no failure";
            } catch (const game::DependencyError& e) {
                EXPECT_EQ(std::string(e.what()), c.message) << c.what;
            }
            // Even managers that need nothing, such as A and C in the first case, are not created:
            // the order is settled before the first creation.
            EXPECT_TRUE(Take().empty()) << c.what;
            EXPECT_FALSE(Managers::IsLoaded());
        }
        // A frame at a time: an error line, and a record never done.
        eng::World stepped(Options());
        Boot(stepped, ABC);
        // Drops what was logged so far, so the count below belongs to the stepped load alone.
        log.Clear();
        auto info = Managers::LoadAsync(true);
        // A good load of three managers takes six frames, so after eight "not done" means stopped
        // rather than still running.
        for (int i = 0; i < 8; ++i) stepped.Frame();
        EXPECT_FALSE(info->IsDone()) << c.what;
        EXPECT_FALSE(Managers::IsLoaded());
        EXPECT_TRUE(Take().empty()) << c.what;
        // Exactly one line: the failed load must not report again on each later frame.
        EXPECT_EQ(log.Count(LogLevel::Error, c.message), 1) << c.what;
    }
}

}  // namespace

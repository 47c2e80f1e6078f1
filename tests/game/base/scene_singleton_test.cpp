/*
 * Runs a scene singleton through registration, a refused duplicate, a temporary instance made on
 * demand, and destruction. Keeper's hooks only add to gCounts, so a test can tell a registered
 * instance from a component that merely existed. Those counters are global and outlive any world,
 * while the singleton's own state is expected to end with its world. The tests therefore reset the
 * counters themselves and rely on a new world for the rest.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/world/World.h"
#include "game/base/SceneSingleton.h"
#include "tests/game/LogCapture.h"

namespace {

using eng::LogLevel;
using gametest::LogCapture;

struct Counts {
    int init = 0;
    int created = 0;
    int destroyed = 0;
};
Counts gCounts;

class Keeper : public game::SceneSingleton<Keeper> {
protected:
    void Init() override { ++gCounts.init; }
    void OnSingletonCreate() override { ++gCounts.created; }
    void OnSingletonDestroy() override { ++gCounts.destroyed; }
};

class SceneSingletonTest : public ::testing::Test {
protected:
    // Without this reset the counts of an earlier test would carry over, since gCounts is shared
    // by the whole program.
    void SetUp() override { gCounts = {}; }
    eng::World world;
    // Declared after the world, so the capture starts once the world exists and ends before the
    // world is torn down.
    LogCapture log;
};

TEST_F(SceneSingletonTest, FirstInstanceRegistersAndSecondRemovesItself) {
    eng::SceneObject* first = world.CreateObject("First");
    Keeper* keeper = first->AddComponent<Keeper>();
    EXPECT_TRUE(Keeper::IsInstantiated());
    EXPECT_EQ(Keeper::Instance(), keeper);
    EXPECT_EQ(gCounts.init, 1);
    EXPECT_EQ(gCounts.created, 1);
    // A root singleton survives scene loads.
    EXPECT_EQ(first->GetScene()->GetName(), "DontDestroyOnLoad");

    eng::SceneObject* second = world.CreateObject("Second");
    second->AddComponent<Keeper>();
    EXPECT_EQ(log.Count(LogLevel::Warning, "Another instance of Keeper is already exist! Destroying self..."), 1);
    EXPECT_EQ(second->GetComponent<Keeper>(), nullptr);  // the component went, its object stays
    EXPECT_EQ(world.FindObject("Second"), second);
    EXPECT_EQ(Keeper::Instance(), keeper);
    EXPECT_EQ(gCounts.init, 1);
    EXPECT_EQ(gCounts.created, 1);
    EXPECT_EQ(gCounts.destroyed, 0);  // the duplicate was never the instance
    EXPECT_FALSE(Keeper::IsTemporaryInstance());
}

TEST_F(SceneSingletonTest, ReachingAnAbsentInstanceCreatesATemporaryOne) {
    EXPECT_FALSE(Keeper::IsInstantiated());
    Keeper* keeper = Keeper::Instance();
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->GetName(), "Temp Instance of Keeper");
    EXPECT_EQ(log.Count(LogLevel::Warning, "No instance of Keeper, a temporary one is created."), 1);
    EXPECT_TRUE(Keeper::IsTemporaryInstance());
    EXPECT_EQ(gCounts.init, 1);
    EXPECT_EQ(Keeper::Instance(), keeper);  // found from now on, no second warning
    EXPECT_EQ(log.Count(LogLevel::Warning, "No instance of"), 1);
}

TEST_F(SceneSingletonTest, AfterTheInstanceIsDestroyedInitDoesNotRunAgain) {
    eng::SceneObject* object = world.CreateObject("Keeper");
    object->AddComponent<Keeper>();
    world.Destroy(object);
    EXPECT_TRUE(Keeper::IsInstantiated());  // destroys wait for the end of the frame
    world.Frame();
    EXPECT_FALSE(Keeper::IsInstantiated());
    EXPECT_EQ(gCounts.destroyed, 1);

    Keeper* temporary = Keeper::Instance();
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(temporary->GetName(), "Temp Instance of Keeper");
    // Init ran for the first Keeper and is not repeated for its replacement in the same world,
    // whereas the create hook runs for both: init stays 1 and created reaches 2.
    EXPECT_EQ(gCounts.init, 1);
    EXPECT_EQ(gCounts.created, 2);
}

TEST_F(SceneSingletonTest, AnActiveInstanceOfTheScenesIsFoundAndAChildStaysInPlace) {
    eng::SceneObject* parent = world.CreateObject("Managers");
    // The parent is switched off before the component is added, so that the Keeper waits until
    // SetActive(true) to become the instance.
    parent->SetActive(false);
    eng::SceneObject* child = world.CreateObject("Keeper", parent);
    child->AddComponent<Keeper>();
    EXPECT_FALSE(Keeper::IsInstantiated());  // not created while inactive
    parent->SetActive(true);
    EXPECT_EQ(Keeper::Instance(), child->GetComponent<Keeper>());
    EXPECT_EQ(child->GetParent(), parent);
    EXPECT_NE(parent->GetScene()->GetName(), "DontDestroyOnLoad");
}

TEST(SceneSingletonWorlds, EveryWorldStartsWithoutInstances) {
    gCounts = {};
    {
        // The block ends the first world before the second is built. Its Keeper is not destroyed
        // by hand, so the registration has to go with the world.
        eng::World first;
        first.CreateObject("K")->AddComponent<Keeper>();
        EXPECT_TRUE(Keeper::IsInstantiated());
    }
    eng::World second;
    EXPECT_FALSE(Keeper::IsInstantiated());
    second.CreateObject("K")->AddComponent<Keeper>();
    EXPECT_EQ(gCounts.init, 2);  // Init is once per run, and this is a new run
}

}  // namespace

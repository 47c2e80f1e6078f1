/*
 * Drives eng::World through loading, holding back, unloading and failing to load scenes written as
 * small JSON strings. The fixture registers the Recorder component and fills a Content with two
 * one-object scenes for its World, and the tests call Frame to move asynchronous work forward.
 * Results are read from the operation handles, from lookups by object name and from the shared
 * HookLog. The last test builds its own World around a component that creates an object from
 * OnDestroy.
 */
#include <gtest/gtest.h>

#include "engine/world/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Content.h"
#include "tests/engine/TestComponents.h"

namespace {

using enginetest::HookLog;

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::ComponentRegistry::Get().Register<enginetest::Recorder>("Recorder");
        content.AddScene("First", R"({"objects": [{"name": "Keeper", "components": [{"type": "Recorder"}]}]})");
        content.AddScene("Second", R"({"objects": [{"name": "Guest", "components": [{"type": "Recorder"}]}]})");
        // The log outlives a single test, so a "Guest:destroy" left by an earlier one would
        // satisfy a later search for it.
        HookLog().clear();
    }
    void Frames(int aCount) {
        for (int i = 0; i < aCount; ++i) world.Frame();
    }
    // Declared before world, which is given its address, so it is built first and destroyed last.
    eng::Content content;
    eng::World world{eng::WorldOptions{&content}};
};

TEST_F(SceneTest, AsyncLoadTakesFramesAndCanBeHeldBack) {
    ASSERT_TRUE(world.LoadScene("First"));
    auto load = world.LoadSceneAsync("Second");
    load->SetAllowSceneActivation(false);
    EXPECT_FALSE(load->IsDone());
    Frames(1);
    EXPECT_FLOAT_EQ(load->Progress(), 0.45f);
    Frames(3);
    // With activation held back, progress stands at 0.9 after four frames and the scene is still
    // not loaded; one frame after the release finishes it.
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    EXPECT_FALSE(world.IsSceneLoaded("Second"));
    load->SetAllowSceneActivation(true);
    Frames(1);
    EXPECT_TRUE(load->IsDone());
    EXPECT_TRUE(world.IsSceneLoaded("Second"));
    EXPECT_NE(world.FindObject("Guest"), nullptr);
    EXPECT_EQ(world.GetActiveScene()->GetName(), "First");  // loading is additive
}

TEST_F(SceneTest, UnloadDestroysTheSceneButNotWhatSurvives) {
    world.LoadScene("First");
    world.LoadScene("Second");
    world.MarkSurvivesSceneLoads(world.FindObject("Keeper"));
    auto unload = world.UnloadSceneAsync("First");
    Frames(1);
    EXPECT_TRUE(unload->IsDone());
    EXPECT_FALSE(world.IsSceneLoaded("First"));
    EXPECT_NE(world.FindObject("Keeper"), nullptr);
    world.UnloadSceneAsync("Second");
    Frames(1);
    EXPECT_EQ(world.FindObject("Guest"), nullptr);
    // The failed lookup shows only that Guest is gone; the log entry shows that its destroy hook
    // ran.
    EXPECT_NE(std::find(HookLog().begin(), HookLog().end(), "Guest:destroy"), HookLog().end());
}

TEST_F(SceneTest, UnknownScenesFailWithoutCrashing) {
    EXPECT_FALSE(world.LoadScene("Nope"));
    auto load = world.LoadSceneAsync("Nope");
    // An unknown name still yields a handle, already done and failed before any frame has run.
    EXPECT_TRUE(load->IsDone());
    EXPECT_TRUE(load->Failed());
    EXPECT_TRUE(world.UnloadSceneAsync("Nope")->Failed());
    EXPECT_FALSE(world.SetActiveScene("Nope"));
}

}  // namespace

namespace {

// A component that makes a new root object while it is destroyed, as a
// singleton reached during teardown does.
struct MakesObjectOnDestroy : eng::Component {
    void OnDestroy() override { GetWorld().CreateObject("MadeDuringTeardown"); }
};

TEST(SceneUnload, ObjectsMadeByTheTeardownLandInAnotherLoadedScene) {
    eng::ComponentRegistry::Get().Register<MakesObjectOnDestroy>("MakesObjectOnDestroy");
    eng::Content content;
    content.AddScene("Leaving", R"({"objects": [{"name": "L", "components": [{"type": "MakesObjectOnDestroy"}]}]})");
    content.AddScene("Staying", R"({"objects": [{"name": "S"}]})");
    eng::World world{eng::WorldOptions{&content}};
    world.LoadScene("Leaving");  // the first scene is the active one
    world.LoadScene("Staying");
    world.MarkSurvivesSceneLoads(world.FindObject("S"));  // the persistent scene is never made active
    world.LoadScene("Staying");
    world.UnloadSceneAsync("Leaving");
    // The teardown runs in this frame and calls OnDestroy, so the new root object is created while
    // its maker's scene is going away.
    world.Frame();
    ASSERT_FALSE(world.IsSceneLoaded("Leaving"));
    eng::SceneObject* made = world.FindObject("MadeDuringTeardown");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetScene()->GetName(), "Staying");
    EXPECT_EQ(world.GetActiveScene()->GetName(), "Staying");
}

}  // namespace

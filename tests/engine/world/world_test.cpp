/*
 * Fixes the order in which a world calls its components and when objects appear, pause and go
 * away. Recorder components write each hook they receive to one shared log, and the tests empty
 * that log between steps, so each comparison covers only what happened since the last one. Other
 * tests cover lookups, frame time and which of several living worlds is the current one.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/world/World.h"
#include "tests/engine/TestComponents.h"

using enginetest::HookLog;
using enginetest::Recorder;

namespace {

// Returns the log and empties it, so the next call sees only newer entries.
std::vector<std::string> Take() {
    auto out = HookLog();
    HookLog().clear();
    return out;
}

// Gives each test a fresh world and an empty log. The log is shared between tests and outlives
// them, so it has to be cleared here.
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { HookLog().clear(); }
    eng::World world;
};

TEST_F(WorldTest, HooksRunInFrameOrder) {
    auto* a = world.CreateObject("A")->AddComponent<Recorder>();
    (void)a;
    // Create and enable run inside AddComponent, before any frame; start waits for the first frame
    // and runs once.
    EXPECT_EQ(Take(), (std::vector<std::string>{"A:create", "A:enable"}));
    world.Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"A:start", "A:update", "A:late"}));
    world.Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"A:update", "A:late"}));
}

TEST_F(WorldTest, InactiveObjectsWaitForTheirFirstActivation) {
    eng::SceneObject* parent = world.CreateObject("P");
    parent->SetActive(false);
    // The child is active itself, but its inactive parent holds back even its create hook.
    eng::SceneObject* child = world.CreateObject("C", parent);
    child->AddComponent<Recorder>();
    world.Frame();
    EXPECT_TRUE(Take().empty());
    parent->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"C:create", "C:enable"}));
    parent->SetActive(false);
    parent->SetActive(true);
    // Create is not repeated on later activations; only disable and enable are.
    EXPECT_EQ(Take(), (std::vector<std::string>{"C:disable", "C:enable"}));
}

TEST_F(WorldTest, DestroyIsDeferredToTheEndOfTheFrame) {
    eng::SceneObject* object = world.CreateObject("A");
    object->AddComponent<Recorder>();
    world.CreateObject("B", object);
    eng::Ref<eng::SceneObject> ref(object);
    world.Frame();
    // Drops the create, enable and first-frame entries so that the list below starts at the
    // destroy.
    Take();
    world.Destroy(object);
    EXPECT_TRUE(ref);                        // still there until the frame ends
    EXPECT_EQ(world.FindObject("A/B")->GetName(), "B");
    // The doomed object still gets its update and late update in this frame, and only then is
    // disabled and destroyed.
    world.Frame();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_EQ(world.FindObject("A"), nullptr);
    EXPECT_EQ(Take(), (std::vector<std::string>{"A:update", "A:late", "A:disable", "A:destroy"}));
    // The child B went with its parent.
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(WorldTest, ComponentsAddedDuringUpdateStartNextFrame) {
    struct Spawner : eng::Component {
        void OnUpdate() override {
            // AddComponent runs create and enable before it returns, while the tag is still the
            // object's name. That is why the log shows "S:create" and the new tag appears only
            // from start on.
            if (!spawned) GetObject().AddComponent<Recorder>()->tag = "late-comer";
            spawned = true;
        }
        bool spawned = false;
    };
    world.CreateObject("S")->AddComponent<Spawner>();
    world.Frame();
    // Created (and named) during the update: no start, no updates this frame.
    EXPECT_EQ(Take(), (std::vector<std::string>{"S:create", "S:enable"}));
    world.Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"late-comer:start", "late-comer:update", "late-comer:late"}));
}

TEST_F(WorldTest, DuplicateRemovesItselfImmediatelyInCreate) {
    struct Single : eng::Component {
        void OnCreate() override {
            // The first component counts one, itself; the second counts two and removes itself. A
            // deferred destroy would leave both in place when the count is checked right after.
            if (GetObject().GetComponents<Single>().size() > 1) GetWorld().DestroyImmediate(this);
        }
    };
    eng::SceneObject* o = world.CreateObject("O");
    o->AddComponent<Single>();
    o->AddComponent<Single>();
    EXPECT_EQ(o->GetComponents<Single>().size(), 1u);
    world.Frame();
    EXPECT_EQ(world.ComponentCount(), 1u);
}

TEST_F(WorldTest, LookupsByNamePathTypeAndParent) {
    eng::SceneObject* root = world.CreateObject("Root");
    eng::SceneObject* panel = world.CreateObject("Panel", root);
    eng::SceneObject* button = world.CreateObject("BtnBack", panel);
    auto* recorder = button->AddComponent<Recorder>();
    // This makes the button inactive in the hierarchy too, which the lookups below must respect.
    panel->SetActive(false);

    EXPECT_EQ(root->Find("Panel/BtnBack"), button);
    // FindChild takes direct children only; the button is a grandchild and needs the path form
    // above.
    EXPECT_EQ(root->FindChild("BtnBack"), nullptr);
    EXPECT_EQ(button->GetPath(), "Root/Panel/BtnBack");
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    // Passing true includes inactive objects.
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), recorder);
    // The search upwards starts at the object itself, and here finds a component on an inactive
    // one.
    EXPECT_EQ(button->GetComponentInParent<Recorder>(), recorder);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(true), recorder);
    EXPECT_EQ(world.FindObject("Root/Panel"), nullptr);  // inactive
    EXPECT_EQ(button->GetComponentByTypeName("Recorder"), recorder);
}

TEST_F(WorldTest, QuitCallsEveryComponentThenTearsDown) {
    world.CreateObject("A")->AddComponent<Recorder>();
    world.CreateObject("B")->AddComponent<Recorder>();
    Take();
    world.Quit();
    // Both quit hooks run before the first teardown, so a component can still reach the others
    // while quitting. Teardown then goes object by object.
    EXPECT_EQ(Take(), (std::vector<std::string>{"A:quit", "B:quit", "A:disable", "A:destroy", "B:disable",
                                                "B:destroy"}));
    EXPECT_EQ(world.ObjectCount(), 0u);
}

// The application away (a minimised window, a hidden page): each component and
// system hears it once, frames only poll for the return, and the first frame
// back lasts one ordinary frame whatever the backend measured meanwhile.
TEST_F(WorldTest, AWorldAwayOnlyListensForItsReturnAndComesBackWithoutAJump) {
    // Writes to the same log as the components, so the order between components and systems can be
    // checked.
    struct PauseSystem : eng::System {
        void OnApplicationPause(bool aPaused) override { HookLog().push_back(aPaused ? "system:pause" : "system:resume"); }
    };
    eng::MeasuredTime frames;
    eng::WorldOptions options;
    options.frames = &frames;
    eng::World away(options);
    away.SetTargetFrameRate(30);
    away.Add<PauseSystem>({});
    away.CreateObject("A")->AddComponent<Recorder>();
    int polls = 0;
    away.AddInputPoller([&polls] { ++polls; });
    frames.SetNextFrameDuration(1.0 / 60);
    away.Frame();
    Take();
    const eng::Time before = away.GetTime();

    away.SetApplicationPaused(true);
    // The second call changes nothing, so no hook may run twice.
    away.SetApplicationPaused(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"A:pause", "system:pause"}));
    EXPECT_TRUE(away.IsApplicationPaused());
    for (int i = 0; i < 10; ++i) {
        // These durations are measured while away and must not add to the world's time.
        frames.SetNextFrameDuration(0.1);
        away.Frame();
    }
    // One poll from the frame before the pause and ten from the frames during it.
    EXPECT_EQ(polls, 11);  // the backend still hears the window come back
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(away.GetTime().frameCount, before.frameCount);
    EXPECT_EQ(away.GetTime().time, before.time);

    away.SetApplicationPaused(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"A:resume", "system:resume"}));
    frames.SetNextFrameDuration(600);  // ten minutes away, as the loop measured them
    away.Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"A:update", "A:late"}));
    // The 600 seconds are replaced by one period of the target rate, a thirtieth.
    EXPECT_FLOAT_EQ(away.GetTime().unscaledDeltaTime, 1.0f / 30);
    EXPECT_DOUBLE_EQ(away.GetTime().time, before.time + 1.0 / 30);
    frames.SetNextFrameDuration(1.0 / 60);  // then the frames' own durations again
    away.Frame();
    EXPECT_FLOAT_EQ(away.GetTime().unscaledDeltaTime, 1.0f / 60);
}

TEST(Time, HeadlessFramesLastExactlyOneThirtieth) {
    eng::World world;
    for (int i = 0; i < 90; ++i) world.Frame();
    EXPECT_EQ(world.GetTime().frameCount, 90);
    EXPECT_EQ(world.GetTime().time, 3.0);
    EXPECT_EQ(world.GetTime().realtimeSinceStartup, 3.0);
    world.SetTimeScale(0.5f);
    world.Frame();
    // At half scale the 91st frame adds 0.5/30 to scaled time but a full thirtieth to unscaled
    // time.
    EXPECT_DOUBLE_EQ(world.GetTime().time, 3.0 + 0.5 / 30);
    EXPECT_DOUBLE_EQ(world.GetTime().unscaledTime, 91.0 / 30);
}

}  // namespace

namespace {

TEST(WorldFrame, ComponentDestroyedDuringTheUpdatePassIsNotCalled) {
    struct Victim : eng::Component {
        // The counter lives in the test, so it can still be read once the component is gone.
        int* calls = nullptr;
        void OnUpdate() override { ++*calls; }
    };
    struct Killer : eng::Component {
        Victim* victim = nullptr;
        void OnUpdate() override {
            if (!victim) return;
            victim->SetEnabled(false);
            GetWorld().DestroyImmediate(victim);
            // Cleared so that a later update does not touch the destroyed component.
            victim = nullptr;
        }
    };
    eng::World world;
    int calls = 0;
    eng::SceneObject* object = world.CreateObject("O");
    // Added before the victim so that its update comes first in the same pass.
    auto* killer = object->AddComponent<Killer>();
    auto* victim = object->AddComponent<Victim>();
    victim->calls = &calls;
    killer->victim = victim;
    world.Frame();  // both start; the killer removes the victim before its turn
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(object->GetComponent<Victim>(), nullptr);
}

}  // namespace

TEST(WorldCurrent, IsTheLastLiveWorldWhateverOrderWorldsDieIn) {
    // Some other world may already be alive, so the end is compared with this and not with null.
    eng::World* before = eng::World::Current();
    auto first = std::make_unique<eng::World>();
    auto second = std::make_unique<eng::World>();
    EXPECT_EQ(eng::World::Current(), second.get());
    // Removing a world that is not the current one must leave the current one alone.
    first.reset();  // out of order
    EXPECT_EQ(eng::World::Current(), second.get());
    auto third = std::make_unique<eng::World>();
    EXPECT_EQ(eng::World::Current(), third.get());
    third.reset();
    EXPECT_EQ(eng::World::Current(), second.get());
    second.reset();
    // The first world is already gone, so ending the second steps over it to whatever was current
    // at the start.
    EXPECT_EQ(eng::World::Current(), before);
}

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/StateBehaviour.h"
#include "engine/world/World.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Content.h"
#include "engine/core/ContentError.h"
#include "engine/world/EngineTypes.h"

namespace {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

std::string FrameTag(const eng::Animator& aAnimator) {
    return std::to_string(aAnimator.GetWorld().GetTime().frameCount);
}

class RecordEnterExit : public eng::StateBehaviour {
public:
    void OnStateEnter(eng::Animator& a, int) override { Calls().push_back("enter " + std::string(a.GetCurrentStateName()) + "@" + FrameTag(a)); }
    void OnStateExit(eng::Animator& a, int) override { Calls().push_back("exit " + std::string(a.GetCurrentStateName()) + "@" + FrameTag(a)); }
};

// Removes its animator while the animator is running it.
class RemoveAnimator : public eng::StateBehaviour {
public:
    void OnStateEnter(eng::Animator& a, int) override { a.GetWorld().DestroyImmediate(&a); }
};

class Receiver : public eng::Component {
public:
    void Ping() { Calls().push_back("ping@" + std::to_string(GetWorld().GetTime().frameCount)); }
    void Count(int aValue) { Calls().push_back("count " + std::to_string(aValue)); }
    void Say(const std::string& aText) { Calls().push_back("say " + aText); }
    void SetLevel(float aLevel) { level = aLevel; }
    float level = -1;
    static void DescribeOperations(eng::Operations<Receiver>& o) {
        o.Operation("SetLevel", &Receiver::SetLevel);
        o.Operation("Ping", &Receiver::Ping);
        o.Operation("Count", &Receiver::Count);
        o.Operation("Say", &Receiver::Say);
    }
};

class AnimTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::RegisterEngineTypes();
        eng::ComponentRegistry::Get().Register<Receiver>("AnimTestReceiver");
        eng::StateBehaviourRegistry::Get().Register<RecordEnterExit>("RecordEnterExit");
        eng::StateBehaviourRegistry::Get().Register<RemoveAnimator>("RemoveAnimator");
        Calls().clear();
    }
    const eng::AnimationController* Controller(const std::string& aJson) {
        return dynamic_cast<const eng::AnimationController*>(&content.AddData("data/c" + std::to_string(++count), aJson));
    }
    eng::Animator* Animated(const eng::AnimationController* aController) {
        eng::SceneObject* object = world.CreateObject("Thing");
        object->AddComponent<Receiver>();
        auto* animator = object->AddComponent<eng::Animator>();
        animator->SetController(aController);
        return animator;
    }
    void Frames(int aCount) {
        for (int i = 0; i < aCount; ++i) world.Frame();
    }
    eng::Content content;
    eng::World world{eng::WorldOptions{&content}};
    int count = 0;
};

// A screen-like controller: "in" and "out" triggers, a 0.1 s state each,
// left at their end for a resting state.
constexpr const char* SCREEN = R"({"type": "AnimationController",
  "m_Parameters": [{"m_Name": "in", "m_Type": "Trigger"}, {"m_Name": "out", "m_Type": "Trigger"}],
  "m_Layers": [{"m_Name": "Base", "m_DefaultState": "Idle", "m_States": [
      {"m_Name": "Idle"},
      {"m_Name": "In", "m_Length": 0.1, "m_Behaviours": ["RecordEnterExit"],
       "m_Events": [{"m_Time": 0, "m_Function": "Ping"}, {"m_Time": 0.05, "m_Function": "Count", "m_Parameter": 7}]},
      {"m_Name": "Shown"},
      {"m_Name": "Out", "m_Length": 0.1, "m_Behaviours": ["RecordEnterExit"]},
      {"m_Name": "Hidden"}],
    "m_Transitions": [
      {"m_From": "Idle", "m_To": "In", "m_Conditions": [{"m_Parameter": "in", "m_Mode": "If"}]},
      {"m_From": "In", "m_To": "Shown", "m_HasExitTime": true, "m_ExitTime": 1},
      {"m_From": "Any", "m_To": "Out", "m_Conditions": [{"m_Parameter": "out", "m_Mode": "If"}]},
      {"m_From": "Out", "m_To": "Hidden", "m_HasExitTime": true}]}]})";

TEST_F(AnimTest, TriggersAndExitTimesDriveStatesOverLaterFrames) {
    eng::Animator* animator = Animated(Controller(SCREEN));
    EXPECT_EQ(animator->GetCurrentStateName(), "");  // not evaluated yet
    Frames(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    animator->SetTrigger("in");
    Frames(1);  // frame 2: the trigger is taken, "In" entered and its time-0 event fired
    EXPECT_EQ(animator->GetCurrentStateName(), "In");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"enter In@2", "ping@2"}));
    Frames(1);  // 1/30 s into a 0.1 s state: the event at 0.05 s fires at frame 4
    EXPECT_EQ(animator->GetCurrentStateName(), "In");
    EXPECT_NEAR(animator->GetNormalizedTime(), (1.0f / 30) / 0.1f, 1e-5f);
    Frames(1);
    EXPECT_EQ(Calls().back(), "count 7");
    Frames(1);  // 3/30 s reaches the end of the 0.1 s state: "In" is left at frame 5
    EXPECT_EQ(animator->GetCurrentStateName(), "Shown");
    EXPECT_EQ(Calls().back(), "exit In@5");

    // The trigger was consumed: a later Idle would not re-enter In by itself.
    animator->SetTrigger("out");
    Frames(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "Out");
    Frames(3);
    EXPECT_EQ(animator->GetCurrentStateName(), "Hidden");
    EXPECT_EQ(Calls().back(), "exit Out@9");
    Frames(3);  // the any-state transition needs its trigger again
    EXPECT_EQ(animator->GetCurrentStateName(), "Hidden");
}

TEST_F(AnimTest, ConditionsOnBoolsAndIntsAndResetTrigger) {
    eng::Animator* animator = Animated(Controller(R"({"type": "AnimationController",
      "m_Parameters": [{"m_Name": "Selected", "m_Type": "Bool"}, {"m_Name": "Step", "m_Type": "Int", "m_DefaultInt": 1},
                       {"m_Name": "go", "m_Type": "Trigger"}],
      "m_Layers": [{"m_Name": "L", "m_States": [{"m_Name": "Off"}, {"m_Name": "On"}, {"m_Name": "Far"}, {"m_Name": "Gone"}],
        "m_Transitions": [
          {"m_From": "Off", "m_To": "On", "m_Conditions": [{"m_Parameter": "Selected", "m_Mode": "If"}]},
          {"m_From": "On", "m_To": "Off", "m_Conditions": [{"m_Parameter": "Selected", "m_Mode": "IfNot"}]},
          {"m_From": "On", "m_To": "Far", "m_Conditions": [{"m_Parameter": "Step", "m_Mode": "Greater", "m_Threshold": 2}]},
          {"m_From": "Far", "m_To": "Gone", "m_Conditions": [{"m_Parameter": "go", "m_Mode": "If"}]}]}]})"));
    EXPECT_EQ(animator->GetInteger("Step"), 1);  // the default, before any evaluation
    Frames(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "Off");
    animator->SetBool("Selected", true);
    Frames(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "On");
    animator->SetInteger("Step", 2);
    Frames(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "On");
    animator->SetInteger("Step", 3);
    Frames(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "Far");
    animator->SetTrigger("go");
    animator->ResetTrigger("go");
    Frames(2);
    EXPECT_EQ(animator->GetCurrentStateName(), "Far");
    animator->SetBool("Missing", true);  // warns, changes nothing
    EXPECT_FALSE(animator->HasParameter("Missing"));
}

TEST_F(AnimTest, TracksSetPropertiesAndLoopingStatesRepeatTheirEvents) {
    eng::Animator* animator = Animated(Controller(R"({"type": "AnimationController",
      "m_Parameters": [],
      "m_Layers": [{"m_Name": "L", "m_States": [{"m_Name": "Pulse", "m_Length": 0.2, "m_Loop": true,
        "m_Events": [{"m_Time": 0.1, "m_Function": "Say", "m_Parameter": "half"}],
        "m_Tracks": [{"m_Component": "AnimTestReceiver", "m_Property": "SetLevel", "m_Keys": [[0, 0], [0.2, 1]]},
                     {"m_Path": "Child", "m_Property": "position.x", "m_Keys": [[0, 10], [0.2, 30]]}]}],
        "m_Transitions": []}]})"));
    auto* receiver = animator->GetComponent<Receiver>();
    eng::SceneObject* child = world.CreateObject("Child", &animator->GetObject());
    Frames(1);  // entered at time 0
    EXPECT_FLOAT_EQ(receiver->level, 0);
    EXPECT_FLOAT_EQ(child->GetLocalPosition().x, 10);
    Frames(3);  // 0.1 s
    EXPECT_NEAR(receiver->level, 0.5f, 1e-4f);
    EXPECT_NEAR(child->GetLocalPosition().x, 20, 1e-3f);
    Frames(12);  // 0.5 s: the half-way event of cycles 1, 2 and 3
    EXPECT_EQ(Calls(), (std::vector<std::string>{"say half", "say half", "say half"}));
    Frames(1);  // 0.1 s into the third cycle
}

TEST_F(AnimTest, EventsWithoutReceiverWarnAndAnimatorsMayBeRemovedByTheirOwnBehaviours) {
    std::vector<std::string> warnings;
    const auto token = eng::Log::Subscribe([&](const eng::LogMessage& m) {
        if (m.level == eng::LogLevel::Warning) warnings.emplace_back(m.text);
    });
    eng::Animator* animator = Animated(Controller(R"({"type": "AnimationController", "m_Parameters": [],
      "m_Layers": [{"m_Name": "L", "m_States": [{"m_Name": "A", "m_Events": [{"m_Time": 0, "m_Function": "Nobody"}]}],
                    "m_Transitions": []}]})"));
    Frames(1);
    eng::Log::Unsubscribe(token);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("'Nobody'"), std::string::npos);
    EXPECT_EQ(animator->GetCurrentStateName(), "A");

    Animated(Controller(R"({"type": "AnimationController", "m_Parameters": [],
      "m_Layers": [{"m_Name": "L", "m_States": [{"m_Name": "A", "m_Behaviours": ["RemoveAnimator"]}], "m_Transitions": []}]})"));
    const std::size_t before = world.GetAnimation().Count();
    Frames(2);
    EXPECT_EQ(world.GetAnimation().Count(), before - 1);
}

TEST_F(AnimTest, AuthoringMistakesAreContentErrors) {
    struct Case {
        const char* json;
        const char* problem;
    };
    const Case cases[] = {
        {R"({"m_Layers": [{"m_Name": "L", "m_States": [{"m_Name": "A"}], "m_Transitions": [{"m_From": "A", "m_To": "B", "m_HasExitTime": true}]}]})",
         "unknown state 'B'"},
        {R"({"m_Layers": [{"m_Name": "L", "m_States": [{"m_Name": "A"}], "m_Transitions": [{"m_From": "A", "m_To": "A", "m_Conditions": [{"m_Parameter": "x"}]}]}]})",
         "unknown parameter 'x'"},
        {R"({"m_Parameters": [{"m_Name": "n", "m_Type": "Int"}], "m_Layers": [{"m_Name": "L", "m_States": [{"m_Name": "A"}], "m_Transitions": [{"m_From": "A", "m_To": "A", "m_Conditions": [{"m_Parameter": "n", "m_Mode": "If"}]}]}]})",
         "does not fit its type"},
        {R"({"m_Layers": [{"m_Name": "L", "m_States": [{"m_Name": "A", "m_Behaviours": ["NoSuchBehaviour"]}]}]})",
         "unknown state behaviour type 'NoSuchBehaviour'"},
        {R"({"m_Layers": [{"m_Name": "L", "m_States": [{"m_Name": "A"}], "m_Transitions": [{"m_From": "A", "m_To": "A"}]}]})",
         "neither a condition nor an exit time"},
        {R"({"m_Layers": [{"m_Name": "L", "m_States": [{"m_Name": "A"}, {"m_Name": "A"}]}]})", "declared twice"},
        {R"({"m_Layers": [{"m_Name": "L", "m_States": []}]})", "has no state"},
        {R"({"m_Layers": [{"m_Name": "L", "m_States": [{"m_Name": "A", "m_Tracks": [{"m_Keys": [[0]]}]}]}]})", "[time, value]"},
    };
    for (const Case& c : cases) {
        std::string json = std::string(R"({"type": "AnimationController", )") + (c.json + 1);
        try {
            content.AddData("data/bad" + std::to_string(++count), json);
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const eng::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
}

}  // namespace

/*
 * Drives a state machine with posted commands and compares the exact order of the callbacks that
 * follow. Record makes the callbacks append a short note such as "A.enter" to one list, and Take
 * hands that list over and empties it. Change, push, pop and override only queue a command; Update
 * runs the queue, latest command first, and then updates the states on the stack from the bottom
 * up. Clear, by contrast, acts at once. The last test covers the multicast that such change
 * notices are raised through.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/base/StateMachine.h"

namespace {

using game::EStateAction;
using game::StateMachine;

// The numeric values matter: they are the ids that State, GetTopCurrentState and the change notice
// report. X is never registered, which makes it the unknown state of the tests.
enum class S { A = 1, B = 2, C = 3, X = 9 };

// Registers every callback of states A, B and C to note itself.
void Record(StateMachine& aMachine, std::vector<std::string>& aNotes) {
    const std::pair<S, const char*> states[] = {{S::A, "A"}, {S::B, "B"}, {S::C, "C"}};
    const std::pair<EStateAction, const char*> actions[] = {
        {EStateAction::OnEnter, "enter"},   {EStateAction::OnExit, "exit"},     {EStateAction::OnBackward, "back"},
        {EStateAction::OnForward, "fwd"},   {EStateAction::Update, "update"},   {EStateAction::LateUpdate, "late"},
        {EStateAction::FixedUpdate, "fixed"}};
    for (const auto& [state, stateName] : states)
        for (const auto& [action, actionName] : actions) {
            const std::string note = std::string(stateName) + "." + actionName;
            // The note is captured by value because it is local to the loop. The list is captured
            // by reference, so it has to live as long as the machine is driven.
            aMachine.Register(state, action, [&aNotes, note] { aNotes.push_back(note); });
        }
    aMachine.StateChanged.Add([&aNotes](int aId) { aNotes.push_back("changed " + std::to_string(aId)); });
}

class StateMachineTest : public ::testing::Test {
protected:
    void SetUp() override { Record(machine, notes); }
    // Leaves the list empty, so that the next check sees only what happened since this one.
    std::vector<std::string> Take() { return std::exchange(notes, {}); }

    StateMachine machine;
    std::vector<std::string> notes;
};

TEST_F(StateMachineTest, ChangeOnAnEmptyMachineEntersAndRaisesTheChangeAtTheNextTick) {
    machine.ChangeState(S::A);
    EXPECT_TRUE(Take().empty());  // posted, not run
    EXPECT_EQ(machine.GetTopCurrentState(), -1);
    machine.Update();
    EXPECT_EQ(Take(), (std::vector<std::string>{"changed 1", "A.enter", "A.update"}));
    EXPECT_EQ(machine.State, 1);
    EXPECT_EQ(machine.GetTopCurrentState(), 1);
}

TEST_F(StateMachineTest, PushAndPopSuspendAndResumeTheStateBelow) {
    machine.ChangeState(S::A);
    machine.Update();
    Take();
    machine.PushState(S::B);
    machine.Update();
    // The pushed state does not stop the one below: A gets OnBackward once and then goes on being
    // updated, before B.
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.back", "B.enter", "A.update", "B.update"}));
    machine.LateUpdate();
    machine.FixedUpdate();
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.late", "B.late", "A.fixed", "B.fixed"}));
    EXPECT_TRUE(machine.ContainedInCurrent(1));
    EXPECT_EQ(machine.State, 1);  // pushes do not change it
    machine.PopState();
    machine.Update();
    EXPECT_EQ(Take(), (std::vector<std::string>{"B.exit", "A.fwd", "A.update"}));
    EXPECT_EQ(machine.State, 1);
    EXPECT_FALSE(machine.ContainedInCurrent(2));
}

// The queue works as a stack. B, posted last, is entered first, and A then replaces it, so the
// machine ends in the state that was asked for first.
TEST_F(StateMachineTest, CommandsOfOneTickRunInReverseOrder) {
    machine.ChangeState(S::A);
    machine.ChangeState(S::B);
    machine.Update();
    EXPECT_EQ(Take(), (std::vector<std::string>{"changed 2", "B.enter", "B.exit", "changed 1", "A.enter", "A.update"}));
    EXPECT_EQ(machine.State, 1);

    StateMachine other;
    Record(other, notes);
    // Posted pop first and push second, they run as push and then pop: B is entered and left
    // within one tick and the stack ends empty, hence -1.
    other.PopState();
    other.PushState(S::B);
    other.Update();
    EXPECT_EQ(Take(), (std::vector<std::string>{"B.enter", "B.exit"}));
    EXPECT_EQ(other.GetTopCurrentState(), -1);
}

TEST_F(StateMachineTest, AChangePostedByOnEnterPassesThroughInTheSameTick) {
    // Registering the same state and action again replaces the recorder's callback, so this one
    // has to note "A.enter" itself.
    machine.Register(S::A, EStateAction::OnEnter, [this] {
        notes.push_back("A.enter");
        machine.ChangeState(S::B);
    });
    machine.ChangeState(S::A);
    machine.Update();
    // The posted change runs before any state is updated, so A is entered and left without an
    // A.update.
    EXPECT_EQ(Take(), (std::vector<std::string>{"changed 1", "A.enter", "A.exit", "changed 2", "B.enter", "B.update"}));
}

TEST_F(StateMachineTest, OverrideReplacesTheStackSilentlyAndDiscardsEarlierCommands) {
    machine.ChangeState(S::A);
    machine.Update();
    machine.PushState(S::B);
    machine.Update();
    Take();
    // This pop is still pending when the override is posted and is thrown away with it; otherwise
    // B.exit would show up in the notes.
    machine.PopState();
    machine.OverrideState(S::C);
    machine.Update();
    // Neither A nor B gets an exit, C gets no enter and no change is raised, yet State still moves
    // to 3.
    EXPECT_EQ(Take(), (std::vector<std::string>{"C.update"}));
    EXPECT_EQ(machine.State, 3);
    EXPECT_FALSE(machine.ContainedInCurrent(1));
    EXPECT_EQ(machine.GetTopCurrentState(), 3);
}

TEST_F(StateMachineTest, ClearExitsEveryStateFromTheTopAndForgetsThem) {
    machine.ChangeState(S::A);
    machine.Update();
    machine.PushState(S::B);
    machine.Update();
    machine.PushState(S::C);  // pending: discarded by the clear
    Take();
    machine.Clear();
    // Leaving B uncovers A, so A gets OnForward before its own exit, just as with a normal pop.
    EXPECT_EQ(Take(), (std::vector<std::string>{"B.exit", "A.fwd", "A.exit"}));
    EXPECT_EQ(machine.GetStateCount(), 0);
    EXPECT_EQ(machine.GetTopCurrentState(), -1);
    EXPECT_EQ(machine.GetTopState(), nullptr);
    machine.Update();
    EXPECT_TRUE(Take().empty());
}

TEST_F(StateMachineTest, UnregisteredStatesAreDroppedBeforeAnyDiscard) {
    machine.ChangeState(S::A);
    machine.ChangeState(S::X, true);  // dropped: A stays pending
    machine.PushState(S::X);
    machine.OverrideState(S::X);
    // One command is left, the change to A. The other three name an unknown state and are refused
    // when posted, even the one that asks for a discard.
    EXPECT_EQ(machine.PendingCommandCount(), 1u);
    machine.Update();
    EXPECT_EQ(machine.GetTopCurrentState(), 1);
    machine.PopStates(3);  // pops past the bottom do nothing
    machine.Update();
    EXPECT_EQ(machine.GetTopCurrentState(), -1);
}

TEST_F(StateMachineTest, ACallbackThatClearsTheMachineEndsTheWalk) {
    machine.ChangeState(S::A);
    machine.Update();
    Take();
    machine.PushState(S::B);
    // A sits below B and is updated first, so the clear comes while B's update is still due.
    machine.Register(S::A, EStateAction::Update, [this] {
        notes.push_back("A.update");
        machine.Clear();
    });
    machine.Update();  // B's update never comes: the walk ends with the stack
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.back", "B.enter", "A.update", "B.exit", "A.fwd", "A.exit"}));
    EXPECT_EQ(machine.GetStateCount(), 0);
}

TEST(MulticastTest, HandlersAddedOrRemovedWhileRaisingTakeEffectAsTheyShould) {
    game::Multicast<int> notify;
    std::vector<std::string> seen;
    game::Multicast<int>::Token second = 0;
    // During notify(1) this handler removes the second before its turn and adds a "late" one,
    // which has to wait for the next raise. In notify(2) the first "late" runs, the one added just
    // then does not, and removing the same token again does nothing.
    notify.Add([&](int v) {
        seen.push_back("first " + std::to_string(v));
        notify.Remove(second);
        notify.Add([&](int w) { seen.push_back("late " + std::to_string(w)); });
    });
    second = notify.Add([&](int v) { seen.push_back("second " + std::to_string(v)); });
    notify(1);
    notify(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"first 1", "first 2", "late 2"}));
}

}  // namespace

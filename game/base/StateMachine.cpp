/*
 * Keeps a stack of state ids and calls the callbacks registered for them. Requests only add to
 * m_CommandQueue; Update, LateUpdate, FixedUpdate and Clear drain it through Execute, which
 * changes mCurrentStates and fires the enter, exit, backward and forward callbacks. The three tick
 * methods then call their own slot on the stacked states. Callbacks may post commands or clear the
 * machine while it runs, so the code checks the stack again after calling them.
 */
#include "game/base/StateMachine.h"

#include <algorithm>

namespace game {

void StateMachine::StateObject::SetAction(EStateAction aAction, Callback aCallback) {
    const int index = static_cast<int>(aAction);
    // The bounds drop Unknown (-1) and Count (7), which have no slot.
    if (index >= 0 && index < m_ActionCount) m_Actions[index] = std::move(aCallback);
}

void StateMachine::StateObject::RemoveAction(EStateAction aAction) { SetAction(aAction, nullptr); }

void StateMachine::StateObject::Invoke(int aIndex) const {
    if (aIndex < 0 || aIndex >= m_ActionCount || !m_Actions[aIndex]) return;
    // A copy: the callback may replace its own slot or clear the machine.
    const Callback callback = m_Actions[aIndex];
    callback();
}

// try_emplace leaves a known state and its callbacks untouched, so actions can be registered one
// at a time.
bool StateMachine::InternalAddState(int aState) { return m_StateMap.try_emplace(aState).second; }

void StateMachine::RegisterId(int aState, EStateAction aAction, Callback aCallback) {
    InternalAddState(aState);
    m_StateMap[aState].SetAction(aAction, std::move(aCallback));
}

void StateMachine::Post(EStateCommand aCommand, int aState, bool aFlushCommand) {
    if (!m_StateMap.count(aState)) return;
    if (aFlushCommand) m_CommandQueue.clear();
    m_CommandQueue.push_back({aCommand, aState});
}

void StateMachine::PopState(bool aFlushCommand) {
    if (aFlushCommand) m_CommandQueue.clear();
    m_CommandQueue.push_back({EStateCommand::PopState, 0});
}

void StateMachine::PopStates(int aCount, bool aFlushCommand) {
    if (aFlushCommand) m_CommandQueue.clear();
    for (int i = 0; i < aCount; ++i) m_CommandQueue.push_back({EStateCommand::PopState, 0});
}

void StateMachine::PopAllStates(bool aFlushCommand) {
    if (aFlushCommand) m_CommandQueue.clear();
    m_CommandQueue.push_back({EStateCommand::PopAllState, 0});
}

void StateMachine::InternalUpdateCommands() {
    // Commands posted by the callbacks join the stack and run in this loop,
    // before the older ones.
    while (!m_CommandQueue.empty()) {
        // The newest goes first: on an empty stack, posting ChangeState(1) then PushState(2)
        // enters 2, exits it, and ends with 1 alone.
        const CommandStruct command = m_CommandQueue.back();
        // Removed before it runs, so that a callback's new commands land on top of the older ones
        // and this one cannot run twice.
        m_CommandQueue.pop_back();
        Execute(command);
    }
}

void StateMachine::Execute(const CommandStruct& aCommand) {
    switch (aCommand.StateCommand) {
        case EStateCommand::PushState:
            // Must precede the push_back, as the callback goes to whichever state is on top at
            // that moment.
            InvokeTopStateAction(EStateAction::OnBackward);
            mCurrentStates.push_back(aCommand.StateId);
            InvokeTopStateAction(EStateAction::OnEnter);
            break;
        case EStateCommand::ChangeState:
            InvokeTopStateAction(EStateAction::OnExit);
            if (!mCurrentStates.empty()) mCurrentStates.pop_back();
            // Set before StateChanged and OnEnter so that handlers read the new id. Pushes and
            // pops leave it alone: after a change to 1 and a push of 2, State is still 1.
            State = aCommand.StateId;
            mCurrentStates.push_back(aCommand.StateId);
            StateChanged(aCommand.StateId);
            InvokeTopStateAction(EStateAction::OnEnter);
            break;
        case EStateCommand::PopState:
            InternalPop();
            break;
        case EStateCommand::PopAllState:
            while (!mCurrentStates.empty()) InternalPop();
            break;
        case EStateCommand::Override:
            // Replaces the whole stack silently: no exit or enter callback runs and StateChanged
            // is not raised.
            mCurrentStates.clear();
            State = aCommand.StateId;
            mCurrentStates.push_back(aCommand.StateId);
            break;
        default:
            break;
    }
}

void StateMachine::InternalPop() {
    if (mCurrentStates.empty()) return;
    InvokeTopStateAction(EStateAction::OnExit);
    // Checked again because the exit callback may have called Clear and emptied the stack.
    if (!mCurrentStates.empty()) mCurrentStates.pop_back();
    // Popping everything from [1, 2] thus exits 2, calls OnForward on 1, then exits 1.
    InvokeTopStateAction(EStateAction::OnForward);
}

void StateMachine::InvokeState(int aState, EStateAction aAction) {
    auto it = m_StateMap.find(aState);
    if (it != m_StateMap.end()) it->second.Invoke(static_cast<int>(aAction));
}

void StateMachine::InvokeTopStateAction(EStateAction aAction) {
    if (!mCurrentStates.empty()) InvokeState(mCurrentStates.back(), aAction);
}

void StateMachine::InvokeCurrentStates(EStateAction aAction) {
    // The length is read again at each step: a callback that clears the
    // machine ends the walk.
    for (std::size_t i = 0; i < mCurrentStates.size(); ++i) InvokeState(mCurrentStates[i], aAction);
}

void StateMachine::Update() {
    InternalUpdateCommands();
    InvokeCurrentStates(EStateAction::Update);
}

void StateMachine::LateUpdate() {
    InternalUpdateCommands();
    InvokeCurrentStates(EStateAction::LateUpdate);
}

void StateMachine::FixedUpdate() {
    InternalUpdateCommands();
    InvokeCurrentStates(EStateAction::FixedUpdate);
}

void StateMachine::Clear() {
    // The pops must run before m_StateMap is cleared, since the exit callbacks are looked up
    // there.
    PopAllStates(true);
    InternalUpdateCommands();
    m_CommandQueue.clear();
    mCurrentStates.clear();
    m_StateMap.clear();
}

// The pointer stays valid while more states are registered, as map nodes do not move, but Clear
// destroys its target.
const StateMachine::StateObject* StateMachine::GetTopState() const {
    if (mCurrentStates.empty()) return nullptr;
    auto it = m_StateMap.find(mCurrentStates.back());
    return it == m_StateMap.end() ? nullptr : &it->second;
}

int StateMachine::GetTopCurrentState() const { return mCurrentStates.empty() ? -1 : mCurrentStates.back(); }

bool StateMachine::ContainedInCurrent(int aState) const {
    return std::find(mCurrentStates.begin(), mCurrentStates.end(), aState) != mCurrentStates.end();
}

}  // namespace game

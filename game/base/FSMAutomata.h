#pragma once
// The top-level automaton of the game: a stack of states; every stacked state
// updates each frame, the top one first.
#include <memory>
#include <vector>

namespace game {

class IFSMState {
public:
    virtual ~IFSMState() = default;
    virtual void EnterState() = 0;
    virtual void ExitState() = 0;
    virtual void UpdateState() = 0;
};

class FSMAutomata {
public:
    // Pop, then push.
    void ChangeState(std::shared_ptr<IFSMState> aState);
    // The state enters first, then goes on the stack.
    void Push(std::shared_ptr<IFSMState> aState);
    void PushState(std::shared_ptr<IFSMState> aState) { Push(std::move(aState)); }
    // Exits and removes the top state; false when the stack is empty.
    bool Pop();
    bool PopState() { return Pop(); }
    IFSMState* GetCurrentState() const { return mStack.empty() ? nullptr : mStack.back().get(); }
    // Updates a snapshot of the stack, top first: changes made meanwhile show
    // in the next pass, and a state popped during its own update lives on to
    // the end of the pass.
    void Update();

private:
    std::vector<std::shared_ptr<IFSMState>> mStack;  // the back is the top
};

}  // namespace game

/*
 * Runs a stack of shared states: Push and Pop call the enter and exit hooks at once, while Update
 * walks a copy of the stack.
 */
#include "game/base/FSMAutomata.h"

#include <algorithm>

namespace game {

void FSMAutomata::ChangeState(std::shared_ptr<IFSMState> aState) {
    Pop();
    Push(std::move(aState));
}

void FSMAutomata::Push(std::shared_ptr<IFSMState> aState) {
    if (!aState) return;
    aState->EnterState();
    mStack.push_back(std::move(aState));
}

bool FSMAutomata::Pop() {
    if (mStack.empty()) return false;
    // This copy keeps the state alive even if its own ExitState changes the stack.
    const std::shared_ptr<IFSMState> top = mStack.back();
    top->ExitState();
    // Remove that state, wherever its exit left it.
    auto it = std::find(mStack.rbegin(), mStack.rend(), top);
    // With [A, B] and B found, next(it).base() is the forward iterator to B.
    if (it != mStack.rend()) mStack.erase(std::next(it).base());
    return true;
}

void FSMAutomata::Update() {
    if (mStack.empty()) return;
    const std::vector<std::shared_ptr<IFSMState>> snapshot(mStack.rbegin(), mStack.rend());
    for (const auto& state : snapshot) state->UpdateState();
}

}  // namespace game

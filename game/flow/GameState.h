#pragma once
// Base of the game's top-level states: entering one is written to the trace
// ("state", machine "Game", the state's name).
#include <string>
#include <string_view>

#include "game/base/FSMAutomata.h"

namespace game {

class GameState : public IFSMState {
public:
    explicit GameState(std::string aName) : mName(std::move(aName)) {}
    const std::string& Name() const { return mName; }

    virtual void OnEnter() {}
    virtual void OnExit() {}
    virtual void OnUpdate() {}

    void EnterState() override;
    void ExitState() override { OnExit(); }
    void UpdateState() override { OnUpdate(); }

    // A "state" record in the running world's trace.
    static void TraceState(std::string_view aMachine, std::string_view aState);

private:
    std::string mName;
};

}  // namespace game

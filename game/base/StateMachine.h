#pragma once
// A reusable state machine for plain objects. States are values of an
// enumeration chosen by the owner, each with up to seven callbacks (one per
// EStateAction). The current states form a stack: the top one is active, the
// ones below are suspended but still get the per-tick callbacks. Requests are
// posted as commands and run at the start of the owner's next tick, the most
// recently posted first.
//
//   mMachine.Register(LaunchState::TitleLoad, EStateAction::OnEnter, [this] { OnTitleLoadEnter(); });
//   mMachine.ChangeState(LaunchState::TitleLoad);
//   mMachine.Update();  // each frame
#include <array>
#include <functional>
#include <map>
#include <type_traits>
#include <vector>

#include "game/base/Multicast.h"

namespace game {

enum class EStateAction : int {
    Unknown = -1,
    OnEnter = 0,      // the state has just become the top by a push or a change
    OnExit = 1,       // the top state is about to be removed by a pop or a change
    OnBackward = 2,   // the top state is about to be covered by a push
    OnForward = 3,    // the state is the top again after a pop
    Update = 4,
    LateUpdate = 5,
    FixedUpdate = 6,
    Count = 7,
};

enum class EStateCommand : int {
    Unknown = -1,
    PushState = 0,
    ChangeState = 1,
    PopState = 2,
    PopAllState = 3,
    Override = 4,
    Count = 5,
};

template <class E>
concept StateId = std::is_enum_v<E> || std::is_integral_v<E>;

class StateMachine {
public:
    using Callback = std::function<void()>;

    class StateObject {
    public:
        static constexpr int m_ActionCount = static_cast<int>(EStateAction::Count);
        void SetAction(EStateAction aAction, Callback aCallback);
        void RemoveAction(EStateAction aAction);
        void Invoke(int aIndex) const;

    private:
        std::array<Callback, m_ActionCount> m_Actions;
    };

    struct CommandStruct {
        EStateCommand StateCommand = EStateCommand::Unknown;
        int StateId = 0;
    };

    // Raised by an executed change of state, with the new state's id.
    Multicast<int> StateChanged;
    // The id set by the last executed change or override; 0 before any.
    int State = 0;

    template <StateId E>
    void Register(E aState, EStateAction aAction, Callback aCallback) {
        RegisterId(static_cast<int>(aState), aAction, std::move(aCallback));
    }
    template <StateId E>
    bool IsAdded(E aState) const {
        return m_StateMap.count(static_cast<int>(aState)) > 0;
    }
    int GetStateCount() const { return static_cast<int>(m_StateMap.size()); }

    // Requests for states never registered are dropped (before any discard).
    template <StateId E>
    void ChangeState(E aState, bool aFlushCommand = false) {
        Post(EStateCommand::ChangeState, static_cast<int>(aState), aFlushCommand);
    }
    template <StateId E>
    void PushState(E aState, bool aFlushCommand = false) {
        Post(EStateCommand::PushState, static_cast<int>(aState), aFlushCommand);
    }
    // Always discards the pending commands.
    template <StateId E>
    void OverrideState(E aState) {
        Post(EStateCommand::Override, static_cast<int>(aState), true);
    }
    void PopState(bool aFlushCommand = false);
    void PopStates(int aCount, bool aFlushCommand = false);
    void PopAllStates(bool aFlushCommand = false);

    // Run the pending commands, then the slot on every current state, bottom up.
    void Update();
    void LateUpdate();
    void FixedUpdate();

    // Pops every state (with its callbacks), then forgets states and commands.
    void Clear();

    const StateObject* GetTopState() const;
    int GetTopCurrentState() const;  // -1 when the stack is empty
    bool ContainedInCurrent(int aState) const;
    std::size_t PendingCommandCount() const { return m_CommandQueue.size(); }

private:
    void RegisterId(int aState, EStateAction aAction, Callback aCallback);
    bool InternalAddState(int aState);
    void Post(EStateCommand aCommand, int aState, bool aFlushCommand);
    void InternalUpdateCommands();
    void Execute(const CommandStruct& aCommand);
    void InternalPop();
    void InvokeCurrentStates(EStateAction aAction);
    void InvokeTopStateAction(EStateAction aAction);
    void InvokeState(int aState, EStateAction aAction);

    std::vector<CommandStruct> m_CommandQueue;  // a stack: the back is run first
    std::vector<int> mCurrentStates;            // the back is the top
    std::map<int, StateObject> m_StateMap;
};

}  // namespace game

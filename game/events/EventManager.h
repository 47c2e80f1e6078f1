#pragma once
// The game-wide notification bus. Each global event has the list of callbacks
// registered for it; a dispatch calls them at once, in registration order,
// with the argument values as their typed parameters.
//
//   auto* events = game::EventManager::Instance();
//   events->AddListener<EGlobalEvent::OnGamePaused, &Hud::OnGamePaused>(this);  // void OnGamePaused(bool)
//   events->Dispatch<EGlobalEvent::OnGamePaused>(true);
//   events->RemoveListener<EGlobalEvent::OnGamePaused, &Hud::OnGamePaused>(this);
//
// With the event known at compile time, arguments and listener parameters
// that do not match the event's entry in the table of EGlobalEvent.h do not
// compile; the forms that take the event as a value check at run time.
//
// Components register when created or first run and remove their callbacks
// when destroyed; a callback whose receiver was destroyed without removing
// itself is skipped and dropped. DispatchAsync queues a dispatch for the bus's
// next frame.
#include <array>
#include <bitset>
#include <map>
#include <memory>
#include <vector>

#include "game/base/SceneSingleton.h"
#include "game/events/CustomEvent.h"

namespace eng {
class Trace;
}

namespace game {

class EventManager : public SceneSingleton<EventManager> {
public:
    struct EventInfo {
        EGlobalEvent mEventType;
        std::shared_ptr<CustomEvent> mEvent;
    };
    using EventMap = std::map<EGlobalEvent, std::shared_ptr<CustomEvent>>;

    // A callback added twice is called twice. Two forms: the method bound at
    // compile time, called directly (the faster),
    //     AddListener<&Hud::OnGamePaused>(EGlobalEvent::OnGamePaused, this);
    // or a method pointer given at run time,
    //     AddListener(EGlobalEvent::OnGamePaused, this, &Hud::OnGamePaused);
    // Either form removes what either form added.
    template <auto Method, class Recv>
    void AddListener(EGlobalEvent aEvent, Recv* aReceiver) {
        Add(aEvent, std::make_shared<typename MethodTraits<decltype(Method)>::template Callback<Method>>(aReceiver, Method));
    }
    template <class Recv, class M>
        requires std::is_member_function_pointer_v<M>
    void AddListener(EGlobalEvent aEvent, Recv* aReceiver, M aMethod) {
        Add(aEvent, std::make_shared<typename MethodTraits<M>::template Callback<nullptr>>(aReceiver, aMethod));
    }
    // Removes the first registration of the same receiver and method.
    template <auto Method, class Recv>
    void RemoveListener(EGlobalEvent aEvent, Recv* aReceiver) {
        Remove(aEvent, typename MethodTraits<decltype(Method)>::template Callback<Method>(aReceiver, Method));
    }
    template <class Recv, class M>
        requires std::is_member_function_pointer_v<M>
    void RemoveListener(EGlobalEvent aEvent, Recv* aReceiver, M aMethod) {
        Remove(aEvent, typename MethodTraits<M>::template Callback<nullptr>(aReceiver, aMethod));
    }

    // Event E and a listener whose parameters the table gives it.
    template <EGlobalEvent E, auto Method, class Recv>
    void AddListener(Recv* aReceiver) {
        static_assert(MethodTraits<decltype(Method)>::template FITS<E>,
                      "the listener's parameters are not those of the event (EGlobalEvent.h)");
        AddListener<Method>(E, aReceiver);
    }
    template <EGlobalEvent E, auto Method, class Recv>
    void RemoveListener(Recv* aReceiver) {
        RemoveListener<Method>(E, aReceiver);
    }

    // Every dispatch is written to the trace; an event without callbacks does nothing else.
    void Dispatch(EGlobalEvent aEvent, const EventArgs& aParams = EventArgs::None());
    // Queued for the next frame pass; dropped at once when the event has no callbacks.
    void DispatchAsync(EGlobalEvent aEvent, const EventArgs& aParams = EventArgs::None());
    // The same with arguments checked against the event's parameters when compiled.
    template <EGlobalEvent E, class... A>
    void Dispatch(A&&... aArgs) {
        Dispatch(E, ArgsOf<E>(std::forward<A>(aArgs)...));
    }
    template <EGlobalEvent E, class... A>
    void DispatchAsync(A&&... aArgs) {
        DispatchAsync(E, ArgsOf<E>(std::forward<A>(aArgs)...));
    }

    const EventMap& Events() const { return mEvents; }
    // Whether this bus has dispatched the event (at once or queued) since it was created.
    bool HasDispatched(EGlobalEvent aEvent) const;
    // Marks an event without callbacks for dropping at the end of the next frame pass.
    void CheckRef(EGlobalEvent aEvent);

    static constexpr int MAX_ASYNC_PASS_INDEX = 100;  // passes 0 to 101 in one frame

protected:
    void OnSingletonCreate() override { mTrace = GetWorld().GetTrace(); }
    void OnUpdate() override;
    void OnSingletonDestroy() override;

private:
    struct DispatchGuard;

    // Event E's argument array; arguments that do not fit its parameters do not compile.
    template <EGlobalEvent E, class... A>
    static EventArgs ArgsOf(A&&... aArgs) {
        static_assert(EVENT_ARGS_FIT<E, A...>, "the arguments are not those of the event (EGlobalEvent.h)");
        return MakeArgs(typename GlobalEventParams<E>::Type{}, std::forward<A>(aArgs)...);
    }
    template <class... P, class... A>
    static EventArgs MakeArgs(EventParams<P...>, A&&... aArgs) {
        if constexpr (sizeof...(P) == 0)
            return EventArgs();
        else
            return EventArgs(P(std::forward<A>(aArgs))...);
    }

    void Add(EGlobalEvent aEvent, std::shared_ptr<const EventCallback> aCallback);
    CustomEvent* Lookup(EGlobalEvent aEvent) const {
        const auto index = static_cast<std::size_t>(aEvent);
        return index < mLookup.size() ? mLookup[index] : nullptr;
    }
    void Remove(EGlobalEvent aEvent, const EventCallback& aCallback);

    EventMap mEvents;
    std::vector<EventInfo> mAsyncEvents;
    std::vector<EGlobalEvent> mEventToDelete;
    std::vector<EventInfo> mProcessList;
    std::array<CustomEvent*, GLOBAL_EVENT_COUNT> mLookup{};  // mEvents by number, for dispatches
    std::bitset<GLOBAL_EVENT_COUNT> mDispatched;            // for scripts that expect an event
    DispatchGuard* mGuard = nullptr;                        // of the innermost dispatch running
    eng::Trace* mTrace = nullptr;                 // the world's, fixed for its life
};

}  // namespace game

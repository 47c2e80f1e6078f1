#pragma once
// The game-wide notification bus. Each global event has the list of callbacks
// registered for it; a dispatch calls them at once, in registration order,
// with the argument values as their typed parameters.
//
//   auto* events = game::EventManager::Instance();
//   events->AddListener(game::EGlobalEvent::OnGamePaused, this, &Hud::OnGamePaused);  // void OnGamePaused(bool)
//   events->Dispatch(game::EGlobalEvent::OnGamePaused, {true});
//   events->RemoveListener(game::EGlobalEvent::OnGamePaused, this, &Hud::OnGamePaused);
//
// Components register when created or first run and remove their callbacks
// when destroyed; a callback whose receiver was destroyed without removing
// itself is skipped and dropped. DispatchAsync queues a dispatch for the bus's
// next frame.
#include <map>
#include <memory>
#include <vector>

#include "game/core/SceneSingleton.h"
#include "game/events/CustomEvent.h"

namespace game {

class EventManager : public SceneSingleton<EventManager> {
public:
    struct EventInfo {
        EGlobalEvent mEventType;
        std::shared_ptr<CustomEvent> mEvent;
    };
    using EventMap = std::map<EGlobalEvent, std::shared_ptr<CustomEvent>>;

    // A callback added twice is called twice.
    template <class Recv, class R, class... P>
    void AddListener(EGlobalEvent aEvent, Recv* aReceiver, void (R::*aMethod)(P...)) {
        Add(aEvent, std::make_shared<MethodCallback<R, void (R::*)(P...), P...>>(aReceiver, aMethod));
    }
    template <class Recv, class R, class... P>
    void AddListener(EGlobalEvent aEvent, Recv* aReceiver, void (R::*aMethod)(P...) const) {
        Add(aEvent, std::make_shared<MethodCallback<const R, void (R::*)(P...) const, P...>>(aReceiver, aMethod));
    }
    // Removes the first registration of the same receiver and method.
    template <class Recv, class R, class... P>
    void RemoveListener(EGlobalEvent aEvent, Recv* aReceiver, void (R::*aMethod)(P...)) {
        Remove(aEvent, MethodCallback<R, void (R::*)(P...), P...>(aReceiver, aMethod));
    }
    template <class Recv, class R, class... P>
    void RemoveListener(EGlobalEvent aEvent, Recv* aReceiver, void (R::*aMethod)(P...) const) {
        Remove(aEvent, MethodCallback<const R, void (R::*)(P...) const, P...>(aReceiver, aMethod));
    }

    // Every dispatch is written to the trace; an event without callbacks does nothing else.
    void Dispatch(EGlobalEvent aEvent, const EventArgs& aParams = EventArgs::None());
    // Queued for the next frame pass; dropped at once when the event has no callbacks.
    void DispatchAsync(EGlobalEvent aEvent, const EventArgs& aParams = EventArgs::None());

    const EventMap& Events() const { return mEvents; }
    // Marks an event without callbacks for dropping at the end of the next frame pass.
    void CheckRef(EGlobalEvent aEvent);

    static constexpr int MAX_ASYNC_PASS_INDEX = 100;  // passes 0 to 101 in one frame

protected:
    void OnUpdate() override;
    void OnSingletonDestroy() override;

private:
    void Add(EGlobalEvent aEvent, std::shared_ptr<const EventCallback> aCallback);
    void Remove(EGlobalEvent aEvent, const EventCallback& aCallback);

    EventMap mEvents;
    std::vector<EventInfo> mAsyncEvents;
    std::vector<EGlobalEvent> mEventToDelete;
    std::vector<EventInfo> mProcessList;
};

}  // namespace game

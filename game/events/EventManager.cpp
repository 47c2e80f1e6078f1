#include "game/events/EventManager.h"

#include "engine/core/Log.h"

namespace game {

// A callback may destroy the bus at once (DestroyImmediate) while it
// dispatches. The dispatch must then touch the bus no more, and the events on
// the stack must outlive it: the guard of the dispatching frame learns of it
// and takes the events over. Cheaper than counting references on every dispatch.
struct EventManager::DispatchGuard {
    explicit DispatchGuard(EventManager& aBus) : bus(&aBus), outer(aBus.mGuard) { aBus.mGuard = this; }
    ~DispatchGuard() {
        if (!destroyed) {
            bus->mGuard = outer;
        } else if (outer) {
            outer->destroyed = true;
            outer->orphans.merge(orphans);
        }
    }
    DispatchGuard(const DispatchGuard&) = delete;
    DispatchGuard& operator=(const DispatchGuard&) = delete;

    EventManager* bus;
    DispatchGuard* outer;
    bool destroyed = false;
    EventMap orphans;
};

void EventManager::Add(EGlobalEvent aEvent, std::shared_ptr<const EventCallback> aCallback) {
    auto it = mEvents.find(aEvent);
    if (it == mEvents.end()) {
        it = mEvents.emplace(aEvent, std::make_shared<CustomEvent>(aEvent)).first;
        if (const auto index = static_cast<std::size_t>(aEvent); index < mLookup.size()) mLookup[index] = it->second.get();
    }
    it->second->AddListener(std::move(aCallback));
}

void EventManager::Remove(EGlobalEvent aEvent, const EventCallback& aCallback) {
    auto it = mEvents.find(aEvent);
    if (it == mEvents.end()) return;
    it->second->RemoveListener(aCallback);
    CheckRef(aEvent);
}

bool EventManager::HasDispatched(EGlobalEvent aEvent) const {
    const auto index = static_cast<std::size_t>(aEvent);
    return index < mDispatched.size() && mDispatched.test(index);
}

void EventManager::Dispatch(EGlobalEvent aEvent, const EventArgs& aParams) {
    if (mTrace) detail::TraceEventDispatch(aEvent, aParams);
    if (const auto index = static_cast<std::size_t>(aEvent); index < mDispatched.size()) mDispatched.set(index);
    CustomEvent* event = Lookup(aEvent);
    if (!event) return;
    {
        DispatchGuard guard(*this);
        event->Dispatch(aParams);
        if (guard.destroyed) return;
    }
    if (event->Count() <= 0) mEventToDelete.push_back(aEvent);  // CheckRef, without a second lookup
}

void EventManager::DispatchAsync(EGlobalEvent aEvent, const EventArgs& aParams) {
    auto it = mEvents.find(aEvent);
    if (it == mEvents.end()) return;
    it->second->DispatchAsync(aParams);
    mAsyncEvents.push_back({aEvent, it->second});
    CheckRef(aEvent);
}

void EventManager::CheckRef(EGlobalEvent aEvent) {
    auto it = mEvents.find(aEvent);
    if (it == mEvents.end() || it->second->Count() <= 0) mEventToDelete.push_back(aEvent);
}

void EventManager::OnUpdate() {
    const eng::Ref<EventManager> self(this);
    // Dispatches queued by the callbacks of a pass go out in further passes
    // of this frame, up to a bound; the rest waits for the next frame.
    int pass = 0;
    std::vector<EventInfo> held;
    while (!mAsyncEvents.empty()) {
        mProcessList = std::move(mAsyncEvents);
        mAsyncEvents.clear();
        for (std::size_t i = 0; i < mProcessList.size(); ++i) {
            const EventInfo info = mProcessList[i];
            const bool wasHeld = info.mEvent->IsFlushHeld();
            if (info.mEvent->HasQueued()) mDispatched.set(static_cast<std::size_t>(info.mEventType));
            info.mEvent->FlushAsyncCommand();
            if (!self) return;
            if (!wasHeld && info.mEvent->IsFlushHeld()) held.push_back(info);
            CheckRef(info.mEventType);
        }
        if (pass > MAX_ASYNC_PASS_INDEX) {
            eng::Log::Error("Infinite loop detected");
            break;
        }
        ++pass;
    }
    mProcessList.clear();
    for (const EventInfo& info : held) {
        info.mEvent->ReleaseFlush();
        if (info.mEvent->HasQueued()) mAsyncEvents.push_back(info);
    }

    for (const EGlobalEvent event : mEventToDelete) {
        auto it = mEvents.find(event);
        if (it == mEvents.end()) continue;
        it->second->CleanListener();
        if (it->second->Count() <= 0) {  // unless it got a callback again meanwhile
            if (const auto index = static_cast<std::size_t>(event); index < mLookup.size()) mLookup[index] = nullptr;
            mEvents.erase(it);
        }
    }
    mEventToDelete.clear();
}

void EventManager::OnSingletonDestroy() {
    if (mGuard) {
        mGuard->destroyed = true;
        mGuard->orphans = std::move(mEvents);
    }
    mLookup.fill(nullptr);
    mEvents.clear();
    mAsyncEvents.clear();
    mEventToDelete.clear();
    mProcessList.clear();
    mDispatched.reset();
}

}  // namespace game

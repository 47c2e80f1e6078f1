#include "game/events/EventManager.h"

#include "engine/log/Log.h"

namespace game {

void EventManager::Add(EGlobalEvent aEvent, std::shared_ptr<const EventCallback> aCallback) {
    auto it = mEvents.find(aEvent);
    if (it == mEvents.end()) it = mEvents.emplace(aEvent, std::make_shared<CustomEvent>(aEvent)).first;
    it->second->AddListener(std::move(aCallback));
}

void EventManager::Remove(EGlobalEvent aEvent, const EventCallback& aCallback) {
    auto it = mEvents.find(aEvent);
    if (it == mEvents.end()) return;
    it->second->RemoveListener(aCallback);
    CheckRef(aEvent);
}

void EventManager::Dispatch(EGlobalEvent aEvent, const EventArgs& aParams) {
    if (GetWorld().GetTrace()) detail::TraceEventDispatch(aEvent, aParams);
    auto it = mEvents.find(aEvent);
    if (it == mEvents.end()) return;
    // Both kept for the call: a callback may destroy the bus itself.
    const std::shared_ptr<CustomEvent> event = it->second;
    const eng::Ref<EventManager> self(this);
    event->Dispatch(aParams);
    if (self && event->Count() <= 0) mEventToDelete.push_back(aEvent);  // CheckRef, without a second lookup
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
        if (it->second->Count() <= 0) mEvents.erase(it);  // unless it got a callback again meanwhile
    }
    mEventToDelete.clear();
}

void EventManager::OnSingletonDestroy() {
    mEvents.clear();
    mAsyncEvents.clear();
    mEventToDelete.clear();
    mProcessList.clear();
}

}  // namespace game

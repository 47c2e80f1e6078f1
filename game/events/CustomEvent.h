#pragma once
// The callbacks registered for one global event, in registration order.
// Removals wait for the end of a dispatch in progress, a dispatch from one of
// the event's own callbacks is refused, and queued dispatches wait for
// FlushAsyncCommand.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/CallbackList.h"
#include "game/events/EGlobalEvent.h"
#include "game/events/EventArgs.h"
#include "game/events/EventCallback.h"

namespace game {

class CustomEvent {
public:
    class Listener {
    public:
        explicit Listener(std::shared_ptr<const EventCallback> aCallback)
            : mCallback(std::move(aCallback)),
              mInvoke(mCallback ? mCallback->Invoker() : nullptr),
              mLife(mCallback ? mCallback->Lifeline() : nullptr) {}
        bool IsNull() const { return !mLife || !mLife->target; }
        // Calls the callback, if there is one; false when the arguments do not fit it.
        bool Dispatch(const EventArgs& aArguments) const { return !mInvoke || mInvoke(*mCallback, aArguments); }
        std::string GetTargetName() const;
        const EventCallback* Callback() const { return mCallback.get(); }

    private:
        std::shared_ptr<const EventCallback> mCallback;
        // The callback's hot fields, next to each other in the list.
        EventCallback::InvokeFn mInvoke;
        const eng::Lifeline* mLife;
    };

    // Dispatches a flush makes beyond those queued when it began.
    static constexpr std::size_t MAX_REQUEUED_IN_FLUSH = 101;

    explicit CustomEvent(EGlobalEvent aEvent) : mEvent(aEvent) {}
    CustomEvent(const CustomEvent&) = delete;
    CustomEvent& operator=(const CustomEvent&) = delete;

    void AddListener(std::shared_ptr<const EventCallback> aCallback);
    void RemoveListener(const EventCallback& aCallback);
    void Dispatch(const EventArgs& aParams);
    void DispatchAsync(const EventArgs& aParams);
    // Dispatches the queued argument arrays in order, those queued meanwhile too.
    void FlushAsyncCommand();
    // A flush that reached its bound holds the rest until released.
    bool IsFlushHeld() const { return mFlushHeld; }
    void ReleaseFlush() { mFlushHeld = false; }
    bool HasQueued() const { return mCommandQueue && !mCommandQueue->empty(); }
    // Applies the pending removals.
    void CleanListener() {
        if (!mDeletedListener.empty()) ApplyRemovals();
    }
    int Count() const { return static_cast<int>(mListeners.Count()); }
    EGlobalEvent Event() const { return mEvent; }
    bool IsInsideDispatch() const { return mInsideDispatch; }

    // Debug texts, with the log console's markup.
    void PrintListeners() const;
    std::string GetListenerStr() const;
    std::vector<std::string> GetAllReferences() const;

private:
    void ReportMismatch(const EventCallback& aCallback, const EventArgs& aParams) const;
    bool IsPendingRemoval(eng::ListenerId aId) const;
    void ApplyRemovals();
    void ReportFailure(const EventCallback& aCallback, const char* aWhat) const;

    EGlobalEvent mEvent;
    eng::CallbackList<Listener> mListeners;
    std::vector<eng::ListenerId> mDeletedListener;  // removals waiting for the dispatch in progress
    bool mInsideDispatch = false;
    bool mFlushHeld = false;
    std::unique_ptr<std::deque<EventArgs>> mCommandQueue;  // made on first use
};

namespace detail {
// Writes one dispatch to the running world's trace ("event": name, args).
void TraceEventDispatch(EGlobalEvent aEvent, const EventArgs& aParams);
}

}  // namespace game

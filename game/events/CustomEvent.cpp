#include "game/events/CustomEvent.h"

#include <algorithm>
#include <exception>

#include "engine/world/World.h"
#include "engine/core/Log.h"
#include "engine/log/Trace.h"

namespace game {

namespace detail {
void TraceEventDispatch(EGlobalEvent aEvent, const EventArgs& aParams) {
    eng::World* world = eng::World::Current();
    eng::Trace* trace = world ? world->GetTrace() : nullptr;
    if (!trace) return;
    trace->Write("event", {{"name", EGlobalEventName(aEvent)}, {"args", eng::RawJson{aParams.TraceJson()}}});
}
}  // namespace detail

namespace {
std::string TargetName(const EventCallback& aCallback) {
    return aCallback.ReceiverText() + " => " + aCallback.MethodText();
}
}  // namespace

std::string CustomEvent::Listener::GetTargetName() const {
    return mCallback ? TargetName(*mCallback) : "null => null";
}

void CustomEvent::AddListener(std::shared_ptr<const EventCallback> aCallback) {
    mListeners.Add(Listener(std::move(aCallback)));
}

bool CustomEvent::IsPendingRemoval(eng::ListenerId aId) const {
    return std::find(mDeletedListener.begin(), mDeletedListener.end(), aId) != mDeletedListener.end();
}

void CustomEvent::RemoveListener(const EventCallback& aCallback) {
    // The first registration of an equal callback that is not already on its
    // way out: removing a callback added twice, twice, removes both.
    const eng::ListenerId id = mListeners.FindFirst([&](const Listener& aListener, eng::ListenerId aId) {
        return aListener.Callback() && aListener.Callback()->Equals(aCallback) && !IsPendingRemoval(aId);
    });
    if (id != 0) mDeletedListener.push_back(id);
    if (!mInsideDispatch) CleanListener();
}

void CustomEvent::ReportMismatch(const EventCallback& aCallback, const EventArgs& aParams) const {
    eng::Log::Error("The arguments " + aParams.KindsText() + " of " + std::string(EGlobalEventName(mEvent)) +
                    " do not match the parameters of " + TargetName(aCallback));
}

void CustomEvent::ReportFailure(const EventCallback& aCallback, const char* aWhat) const {
    eng::Log::Error("A listener of " + std::string(EGlobalEventName(mEvent)) + " failed: " + TargetName(aCallback) +
                    (aWhat ? std::string(": ") + aWhat : std::string()));
}

void CustomEvent::Dispatch(const EventArgs& aParams) {
    if (mInsideDispatch) {
        eng::Log::Error("Nested Dispatch of the same event is ignored at " + GetListenerStr() +
                        " CallStack: " + eng::CurrentStackTrace());
        return;
    }
    mInsideDispatch = true;
    // Listeners added by the callbacks wait for the next dispatch; removals
    // wait for the end of this one (the list keeps its shape while walked).
    {
        eng::CallbackList<Listener>::Walk walk(mListeners);
        const std::size_t count = walk.Size();
        std::size_t i = 0;
        while (i < count) {
            // One try for the whole loop keeps the common path free of it; a
            // failing callback is reported and the loop goes on after it.
            const EventCallback* callback = nullptr;
            try {
                for (; i < count; ++i) {
                    const Listener* listener = walk.At(i);
                    if (!listener) continue;
                    callback = listener->Callback();
                    if (listener->IsNull())
                        mDeletedListener.push_back(walk.IdAt(i));
                    else if (!listener->Dispatch(aParams))
                        ReportMismatch(*callback, aParams);
                }
            } catch (const std::exception& e) {
                ReportFailure(*callback, e.what());
                ++i;
            } catch (...) {
                ReportFailure(*callback, nullptr);
                ++i;
            }
        }
    }
    mInsideDispatch = false;
    CleanListener();
}

void CustomEvent::DispatchAsync(const EventArgs& aParams) {
    if (!mCommandQueue) mCommandQueue = std::make_unique<std::deque<EventArgs>>();
    mCommandQueue->push_back(aParams);
}

void CustomEvent::FlushAsyncCommand() {
    if (mFlushHeld) return;
    if (mCommandQueue) {
        // The length is read again after each dispatch: what the callbacks
        // queue meanwhile goes out in this flush as well, up to a bound, so a
        // callback that queues its own event again cannot hold the frame; the
        // rest waits, held, for the next frame.
        const std::size_t limit = mCommandQueue->size() + MAX_REQUEUED_IN_FLUSH;
        std::size_t done = 0;
        for (; done < mCommandQueue->size(); ++done) {
            if (done == limit) {
                eng::Log::Error("Infinite loop detected in the queued dispatches of " +
                                std::string(EGlobalEventName(mEvent)));
                mFlushHeld = true;
                break;
            }
            const EventArgs& params = (*mCommandQueue)[done];  // a deque: stays put while callbacks queue more
            detail::TraceEventDispatch(mEvent, params);
            Dispatch(params);
        }
        mCommandQueue->erase(mCommandQueue->begin(), mCommandQueue->begin() + static_cast<std::ptrdiff_t>(done));
    }
    CleanListener();
}

void CustomEvent::ApplyRemovals() {
    if (mInsideDispatch) return;
    for (const eng::ListenerId deleted : mDeletedListener) mListeners.Remove(deleted);
    mDeletedListener.clear();
}

void CustomEvent::PrintListeners() const {
    mListeners.Inspect([](const Listener& aListener) {
        eng::Log::Info("<color=yellow><B>Listener: " + aListener.GetTargetName() + "</B></color>");
    });
}

std::string CustomEvent::GetListenerStr() const {
    std::string out;
    mListeners.Inspect([&](const Listener& aListener) { out += "{Listener :: " + aListener.GetTargetName() + "}"; });
    return out;
}

std::vector<std::string> CustomEvent::GetAllReferences() const {
    std::vector<std::string> out;
    out.reserve(mListeners.Count());
    mListeners.Inspect([&](const Listener& aListener) {
        out.push_back("<color=yellow>Listener: " + aListener.GetTargetName() + "</color>");
    });
    return out;
}

}  // namespace game

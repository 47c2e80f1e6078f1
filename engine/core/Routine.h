#pragma once
// Frame routines: C++20 coroutines resumed by the world between frames.
//
//   eng::Routine Blink(int aTimes) {            // a member coroutine of a component
//       for (int i = 0; i < aTimes; ++i) {
//           Toggle();
//           co_await eng::WaitSeconds{0.5f};
//       }
//   }
//   StartRoutine(Blink(3));
//
// A routine runs at once up to its first wait. Awaiting a Task<T> runs it as a
// nested routine and yields its result; awaiting a RoutineHandle waits until
// that independently started routine has ended. Take parameters by value: the
// coroutine frame outlives the caller's arguments.
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "engine/core/Coroutine.h"

namespace eng {

class RoutineScheduler;
struct RoutineEntry;

enum class WaitKind { None, NextFrame, Frames, EndOfFrame, Seconds, RealSeconds, Until, Routine };

struct RoutineStatus {
    bool finished = false;  // ran to its end
    bool stopped = false;   // stopped before its end (explicitly or with its owner)
    bool IsRunning() const { return !finished && !stopped; }
};

// Returned by StartRoutine; the routine's owner keeps it to stop or await it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<const RoutineStatus> aStatus, std::uint64_t aId)
        : mStatus(std::move(aStatus)), mId(aId) {}
    bool IsValid() const { return mStatus != nullptr; }
    bool IsRunning() const { return mStatus && mStatus->IsRunning(); }
    bool IsFinished() const { return mStatus && mStatus->finished; }
    std::uint64_t Id() const { return mId; }

    struct Awaiter;
    Awaiter operator co_await() const;

private:
    std::shared_ptr<const RoutineStatus> mStatus;
    std::uint64_t mId = 0;
};

namespace detail {
// Records what the routine being resumed now waits for.
void SetWait(CoroutineHandle<> aResumePoint, WaitKind aKind, double aValue,
             std::function<bool()> aPredicate = {}, std::shared_ptr<const RoutineStatus> aOther = {});
void SetResumePoint(CoroutineHandle<> aResumePoint);
}  // namespace detail

struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(CoroutineHandle<> h) const { detail::SetWait(h, WaitKind::NextFrame, 0); }
    void await_resume() const noexcept {}
};

struct WaitFrames {
    int frames;
    bool await_ready() const noexcept { return frames <= 0; }
    void await_suspend(CoroutineHandle<> h) const { detail::SetWait(h, WaitKind::Frames, frames); }
    void await_resume() const noexcept {}
};

struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(CoroutineHandle<> h) const { detail::SetWait(h, WaitKind::EndOfFrame, 0); }
    void await_resume() const noexcept {}
};

// Scaled game time.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(CoroutineHandle<> h) const { detail::SetWait(h, WaitKind::Seconds, seconds); }
    void await_resume() const noexcept {}
};

// Unscaled (real) time.
struct WaitRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(CoroutineHandle<> h) const { detail::SetWait(h, WaitKind::RealSeconds, seconds); }
    void await_resume() const noexcept {}
};

// Checked once a frame, from the next frame on.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(CoroutineHandle<> h) const { detail::SetWait(h, WaitKind::Until, 0, predicate); }
    void await_resume() const noexcept {}
};

struct RoutineHandle::Awaiter {
    std::shared_ptr<const RoutineStatus> status;
    bool await_ready() const noexcept { return !status || !status->IsRunning(); }
    void await_suspend(CoroutineHandle<> h) const {
        detail::SetWait(h, WaitKind::Routine, 0, {}, status);
    }
    void await_resume() const noexcept {}
};

inline RoutineHandle::Awaiter RoutineHandle::operator co_await() const { return Awaiter{mStatus}; }

template <class T>
class Task;

namespace detail {

struct PromiseBase {
    CoroutineHandle<> continuation;  // the routine that awaits this one, if nested
    std::exception_ptr exception;

    SuspendAlways initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class P>
        CoroutineHandle<> await_suspend(CoroutineHandle<P> h) noexcept {
            auto next = h.promise().continuation;
            if (next) {
                SetResumePoint(next);
                return next;
            }
            return NoopCoroutine();
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() { exception = std::current_exception(); }
};

template <class T>
struct Promise : PromiseBase {
    std::optional<T> value;
    Task<T> get_return_object();
    template <class U>
    void return_value(U&& aValue) { value.emplace(std::forward<U>(aValue)); }
};

template <>
struct Promise<void> : PromiseBase {
    Task<void> get_return_object();
    void return_void() {}
};

}  // namespace detail

// The coroutine type of routines; Task<> (alias Routine) has no result.
template <class T = void>
class [[nodiscard]] Task {
public:
    using promise_type = detail::Promise<T>;
    using Handle = CoroutineHandle<promise_type>;

    Task() = default;
    explicit Task(Handle aHandle) : mHandle(aHandle) {}
    Task(Task&& aOther) noexcept : mHandle(std::exchange(aOther.mHandle, {})) {}
    Task& operator=(Task&& aOther) noexcept {
        if (this != &aOther) {
            Destroy();
            mHandle = std::exchange(aOther.mHandle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Destroy(); }

    bool IsValid() const { return static_cast<bool>(mHandle); }

    // Awaiting a task runs it nested in the awaiting routine.
    struct Awaiter {
        Handle handle;
        bool await_ready() const noexcept { return !handle || handle.done(); }
        CoroutineHandle<> await_suspend(CoroutineHandle<> aParent) {
            handle.promise().continuation = aParent;
            detail::SetResumePoint(handle);
            return handle;
        }
        T await_resume() {
            if (handle && handle.promise().exception) std::rethrow_exception(handle.promise().exception);
            if constexpr (!std::is_void_v<T>) return std::move(*handle.promise().value);
        }
    };
    Awaiter operator co_await() const& { return Awaiter{mHandle}; }

    Handle Release() { return std::exchange(mHandle, {}); }

private:
    void Destroy() {
        if (mHandle) mHandle.destroy();
        mHandle = {};
    }
    Handle mHandle;
};

using Routine = Task<void>;

namespace detail {
template <class T>
Task<T> Promise<T>::get_return_object() { return Task<T>(CoroutineHandle<Promise<T>>::from_promise(*this)); }
inline Task<void> Promise<void>::get_return_object() {
    return Task<void>(CoroutineHandle<Promise<void>>::from_promise(*this));
}
}  // namespace detail

}  // namespace eng

#pragma once
// The one place the engine includes coroutines: the standard header where the
// library has it, else the older <experimental/coroutine> of the browser
// toolchain. Code uses the eng:: names below, never std:: ones.
#if __has_include(<coroutine>) && !defined(SKYHUNT_EXPERIMENTAL_COROUTINES)
#include <coroutine>
namespace eng::coro_std {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace eng::coro_std
#else
#include <experimental/coroutine>
namespace eng::coro_std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace eng::coro_std
#endif

namespace eng {
template <class P = void>
using CoroutineHandle = coro_std::coroutine_handle<P>;
using SuspendAlways = coro_std::suspend_always;
using SuspendNever = coro_std::suspend_never;
// A handle that does nothing when resumed (symmetric transfer's "no one").
inline CoroutineHandle<> NoopCoroutine() noexcept { return coro_std::noop_coroutine(); }
}  // namespace eng

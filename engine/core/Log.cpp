/*
 * Sends each message to stderr, if enabled and the level is high enough, and then to the
 * subscribed listeners on the logging thread. One process-wide state holds the subscribers under a
 * mutex and the settings in atomics, so settings can change while other threads log. A stack trace
 * is taken first when the level's mode asks for it, and goes to the listeners only, not to stderr.
 */
#include "engine/core/Log.h"

#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define SKYHUNT_HAS_BACKTRACE 1
#endif
#include <cxxabi.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace eng {
namespace {

// The listener is shared so that Write can keep it alive while calling it, even if it is
// unsubscribed meanwhile.
struct Subscriber {
    std::uint64_t token;
    std::shared_ptr<LogListener> listener;
};

struct LogState {
    std::mutex mutex;
    std::vector<Subscriber> subscribers;
    std::uint64_t nextToken = 1;
    // Indexed by the LogLevel value, so its length must match the enum. At the start only errors
    // carry a trace.
    std::array<std::atomic<StackTraceMode>, 3> modes{StackTraceMode::None, StackTraceMode::None,
                                                     StackTraceMode::ScriptOnly};
    std::atomic<int> stderrLevel{static_cast<int>(LogLevel::Info)};
    std::atomic<bool> stderrEnabled{true};
};

LogState& State() {
    static LogState* state = new LogState();  // never destroyed: logging may run during exit
    return *state;
}

}  // namespace

const char* LogLevelName(LogLevel aLevel) {
    switch (aLevel) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::Info(std::string_view aText) { Write(LogLevel::Info, aText); }
void Log::Warning(std::string_view aText) { Write(LogLevel::Warning, aText); }
void Log::Error(std::string_view aText) { Write(LogLevel::Error, aText); }

void Log::Write(LogLevel aLevel, std::string_view aText) {
    LogState& state = State();
    std::string trace;
    // The 1 leaves Write itself out of the trace. Any mode but None takes this path.
    if (GetStackTraceMode(aLevel) != StackTraceMode::None) trace = CurrentStackTrace(1);

    if (state.stderrEnabled.load() && static_cast<int>(aLevel) >= state.stderrLevel.load()) {
        std::string line;
        // 12 leaves room for the longest prefix, "warning: " with 9 characters, and the newline.
        line.reserve(aText.size() + 12);
        if (aLevel == LogLevel::Warning) line += "warning: ";
        if (aLevel == LogLevel::Error) line += "error: ";
        line.append(aText);
        line += '\n';
        // One call for the whole line keeps lines of different threads from mixing.
        std::fwrite(line.data(), 1, line.size(), stderr);
    }

    std::vector<std::shared_ptr<LogListener>> listeners;
    {
        std::lock_guard lock(state.mutex);
        listeners.reserve(state.subscribers.size());
        // Copied under the lock and called after it, so a listener may subscribe or unsubscribe
        // without a deadlock. One removed after the copy can still get this message.
        for (const Subscriber& s : state.subscribers) listeners.push_back(s.listener);
    }
    // The message only views aText and trace, so a listener that keeps the text must copy it.
    const LogMessage message{aLevel, aText, trace};
    for (const auto& listener : listeners) (*listener)(message);
}

std::uint64_t Log::Subscribe(LogListener aListener) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // Tokens start at 1 and count up, so 0 matches no subscriber.
    const std::uint64_t token = state.nextToken++;
    state.subscribers.push_back({token, std::make_shared<LogListener>(std::move(aListener))});
    return token;
}

void Log::Unsubscribe(std::uint64_t aToken) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.subscribers, [aToken](const Subscriber& s) { return s.token == aToken; });
}

void Log::SetStackTraceMode(LogLevel aLevel, StackTraceMode aMode) {
    State().modes[static_cast<int>(aLevel)].store(aMode);
}

StackTraceMode Log::GetStackTraceMode(LogLevel aLevel) {
    return State().modes[static_cast<int>(aLevel)].load();
}

void Log::SetStderrLevel(LogLevel aMinimum) { State().stderrLevel.store(static_cast<int>(aMinimum)); }
void Log::SetStderrEnabled(bool aEnabled) { State().stderrEnabled.store(aEnabled); }

std::string CurrentStackTrace(int aSkipFrames) {
#ifndef SKYHUNT_HAS_BACKTRACE
    (void)aSkipFrames;
    return {};  // the browser has no native stack to walk
#else
    std::array<void*, 48> frames{};
    const int count = backtrace(frames.data(), static_cast<int>(frames.size()));
    // The pointers and their strings share one allocated block, so a single free releases both.
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames.data(), count), &std::free);
    std::string out;
    if (!symbols) return out;
    // Frame 0 is this function. With aSkipFrames 1 the output starts at frame 2, leaving out the
    // direct caller too.
    for (int i = 1 + aSkipFrames; i < count; ++i) {
        std::string entry = symbols.get()[i];
        // "binary(mangled+0x12) [0x...]": demangle the part between '(' and '+'.
        const auto open = entry.find('(');
        // In "app(_Z3foov+0x1a)" the mangled part is "_Z3foov", and the line becomes "foo()". With
        // "app(+0x1a)" the name is empty and the entry stays as it is.
        const auto plus = entry.find('+', open == std::string::npos ? 0 : open);
        if (open != std::string::npos && plus != std::string::npos && plus > open + 1) {
            const std::string mangled = entry.substr(open + 1, plus - open - 1);
            int status = 0;
            std::unique_ptr<char, decltype(&std::free)> name(
                abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), &std::free);
            // Demangling fails for plain C names such as main; the raw entry is kept then.
            if (status == 0 && name) entry = std::string(name.get());
        }
        out += entry;
        out += '\n';
    }
    return out;
#endif
}

}  // namespace eng

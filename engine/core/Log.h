#pragma once
// The engine log: three levels, stderr output and a message event that any
// number of listeners can join. Messages may come from any thread; listeners
// are called on the thread that logged, outside the log's own lock.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Info, Warning, Error };

// How much stack trace is attached to the messages of a level.
enum class StackTraceMode { None, ScriptOnly, Full };

const char* LogLevelName(LogLevel aLevel);  // "info", "warning", "error"

struct LogMessage {
    LogLevel level;
    std::string_view text;
    std::string_view stackTrace;  // empty unless the level's mode asks for one
};

using LogListener = std::function<void(const LogMessage&)>;

class Log {
public:
    static void Info(std::string_view aText);
    static void Warning(std::string_view aText);
    static void Error(std::string_view aText);
    static void Write(LogLevel aLevel, std::string_view aText);

    // Returns a token for Unsubscribe. Safe from any thread.
    static std::uint64_t Subscribe(LogListener aListener);
    static void Unsubscribe(std::uint64_t aToken);

    static void SetStackTraceMode(LogLevel aLevel, StackTraceMode aMode);
    static StackTraceMode GetStackTraceMode(LogLevel aLevel);

    // Lines below this level are not written to stderr (listeners still get them).
    static void SetStderrLevel(LogLevel aMinimum);
    static void SetStderrEnabled(bool aEnabled);
};

// The calling thread's stack as text, one frame a line; skips this function.
std::string CurrentStackTrace(int aSkipFrames = 0);

}  // namespace eng

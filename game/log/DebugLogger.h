#pragma once
// The core toolkit's small levelled logger. Creating it sets the engine's
// stack-trace modes; its static log operations are deliberately empty in this
// program, and InternalLog does the formatting for whoever calls it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "game/log/LogTypes.h"

namespace game {

enum class ELogLevel : int { None = 0, Error = 1, Warning = 2, Info = 3, Debug = 4 };
enum class ELogColor : int { grey = 0, red = 1, white = 2, yellow = 3 };

std::string_view ToString(ELogLevel aLevel);

class DebugLogger {
public:
    static constexpr std::string_view TAG = "DebugLogger";
    // Local time in 100-nanosecond ticks since 0001-01-01.
    using TickClock = std::function<std::int64_t()>;

    struct Settings {
        std::string m_ApplicationTag;
        ELogLevel m_CurrentLevel = ELogLevel::Debug;
        eng::StackTraceMode m_Info = eng::StackTraceMode::None;
        eng::StackTraceMode m_Warning = eng::StackTraceMode::None;
        eng::StackTraceMode m_Error = eng::StackTraceMode::ScriptOnly;
    };

    // Becomes the live instance, applies the stack-trace modes and notes the start time.
    explicit DebugLogger(Settings aSettings, TickClock aClock = {});
    ~DebugLogger();
    DebugLogger(const DebugLogger&) = delete;
    DebugLogger& operator=(const DebugLogger&) = delete;

    static bool IsInstanciate() { return mSingleton != nullptr; }
    static DebugLogger* Instance() { return mSingleton; }

    static void LogDebug(std::string_view, const LogArgs& = {}) {}
    static void LogDebug(std::string_view, std::string_view, const LogArgs& = {}) {}
    static void Log(std::string_view, const LogArgs& = {}) {}
    static void Log(std::string_view, std::string_view, const LogArgs& = {}) {}
    static void LogWarning(std::string_view, const LogArgs& = {}) {}
    static void LogWarning(std::string_view, std::string_view, const LogArgs& = {}) {}
    static void LogError(std::string_view, const LogArgs& = {}) {}
    static void LogError(const eng::Object*, std::string_view, const LogArgs& = {}) {}
    static void LogError(std::string_view, std::string_view, const LogArgs& = {}) {}

    // "<ms, at least 8 digits>: [tag] - <level> - <message>" to the engine log at
    // the level's severity, when the level is not above the current one.
    void InternalLog(std::string_view aTag, std::string_view aMessage, ELogColor aColor, ELogLevel aLogLevel,
                     const eng::Object* aContext, const LogArgs& aArgs = {});

    const Settings& GetSettings() const { return mSettings; }
    void SetCurrentLevel(ELogLevel aLevel) { mSettings.m_CurrentLevel = aLevel; }
    std::int64_t StartupTimeOffset() const { return mStartupTimeOffset; }

    static std::int64_t LocalTicksNow();

private:
    Settings mSettings;
    TickClock mClock;
    std::int64_t mStartupTimeOffset = 0;
    static DebugLogger* mSingleton;
};

}  // namespace game

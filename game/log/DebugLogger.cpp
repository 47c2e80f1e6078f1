/*
 * Writes levelled, time-stamped lines to the engine log and keeps a pointer to the live instance.
 * The constructor applies the stack-trace modes and reads the clock once; InternalLog drops lines
 * above the current level, formats the rest and stamps them with the milliseconds since that
 * reading.
 */
#include "game/log/DebugLogger.h"

#include <chrono>
#include <ctime>

#include "engine/log/Format.h"

namespace game {

DebugLogger* DebugLogger::mSingleton = nullptr;

std::string_view ToString(ELogLevel aLevel) {
    switch (aLevel) {
        case ELogLevel::None: return "None";
        case ELogLevel::Error: return "Error";
        case ELogLevel::Warning: return "Warning";
        case ELogLevel::Info: return "Info";
        case ELogLevel::Debug: return "Debug";
    }
    // Reached only by a value cast from outside the enum.
    return "Unknown";
}

std::int64_t DebugLogger::LocalTicksNow() {
    constexpr std::int64_t TICKS_AT_UNIX_EPOCH = 621355968000000000LL;
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
    // Nanoseconds become 100 ns ticks, and the zone offset is added in ticks: one hour east is
    // 3600 * 10000000 = 36000000000.
    return TICKS_AT_UNIX_EPOCH + sinceEpoch / 100 + static_cast<std::int64_t>(local.tm_gmtoff) * 10000000LL;
}

DebugLogger::DebugLogger(Settings aSettings, TickClock aClock)
    : mSettings(std::move(aSettings)), mClock(aClock ? std::move(aClock) : TickClock(&DebugLogger::LocalTicksNow)) {
    // The newest instance takes over.
    mSingleton = this;
    eng::Log::SetStackTraceMode(eng::LogLevel::Info, mSettings.m_Info);
    eng::Log::SetStackTraceMode(eng::LogLevel::Warning, mSettings.m_Warning);
    eng::Log::SetStackTraceMode(eng::LogLevel::Error, mSettings.m_Error);
    mStartupTimeOffset = mClock();
}

DebugLogger::~DebugLogger() {
    // Destroying an older instance must not clear the pointer to a newer one.
    if (mSingleton == this) mSingleton = nullptr;
}

void DebugLogger::InternalLog(std::string_view aTag, std::string_view aMessage, ELogColor /*aColor*/,
                              ELogLevel aLogLevel, const eng::Object* /*aContext*/, const LogArgs& aArgs) {
    // At Warning (2), Error and Warning pass while Info (3) and Debug (4) stop.
    if (static_cast<int>(aLogLevel) > static_cast<int>(mSettings.m_CurrentLevel)) return;
    std::string message(aMessage);
    // Without arguments the message is not parsed, so its braces stay literal.
    if (!aArgs.empty()) {
        try {
            message = eng::FormatList(aMessage, aArgs);
        } catch (const eng::FormatError& e) {
            eng::Log::Error(std::string(TAG) + ": " + e.what());  // and keep the message as written
        }
    }
    std::string text;
    text.append("[").append(aTag).append("] - ").append(ToString(aLogLevel)).append(" - ").append(message);
    // There are 10000 ticks in a millisecond: 12345678 ticks give 1234, printed as 00001234.
    const std::int64_t milliseconds = (mClock() - mStartupTimeOffset) / 10000;  // truncates toward zero
    const std::string line = eng::Format("{0:00000000}: {1}", milliseconds, text);
    switch (aLogLevel) {
        case ELogLevel::Error: eng::Log::Error(line); break;
        case ELogLevel::Warning: eng::Log::Warning(line); break;
        case ELogLevel::Info:
        case ELogLevel::Debug: eng::Log::Info(line); break;
        default: break;  // None and unknown levels write nothing
    }
}

}  // namespace game

/*
 * Appends trace records to a file as JSON lines. SetFrame stores the current frame and time, and
 * Write stamps them on its record before adding the fields. After FollowLog, a log callback also
 * feeds Write until the destructor unsubscribes it.
 */
#include "engine/log/Trace.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace eng {

Trace::Trace(const std::string& aPath) : mOut(aPath, std::ios::out | std::ios::trunc) { mOk = mOut.good(); }

Trace::~Trace() {
    if (mLogToken) Log::Unsubscribe(mLogToken);
}

void Trace::SetFrame(std::int64_t aFrame, double aTime) {
    mFrame.store(aFrame);
    mTime.store(aTime);
}

void Trace::FollowLog() {
    // A nonzero token means already subscribed; a second subscription would duplicate log records
    // and lose the first token.
    if (mLogToken) return;
    mLogToken = Log::Subscribe([this](const LogMessage& aMessage) {
        Write("log", {{"level", LogLevelName(aMessage.level)}, {"text", aMessage.text}});
    });
}

void Trace::Write(std::string_view aKind, std::initializer_list<TraceField> aFields) {
    if (!mOk || mWriteFailed.load()) return;
    // Built by hand so the keys keep their order: frame, time, kind, then the rest.
    std::string line = "{\"frame\": " + std::to_string(mFrame.load()) + ", \"time\": " +
                       nlohmann::json(mTime.load()).dump() + ", \"kind\": " + nlohmann::json(std::string(aKind)).dump();
    for (const TraceField& field : aFields) {
        line += ", ";
        line += nlohmann::json(std::string(field.key)).dump();
        line += ": ";
        // Text values may hold invalid UTF-8, which becomes U+FFFD here where a default dump would
        // throw. RawJson is spliced in unquoted, so it must already be valid JSON without line
        // breaks.
        std::visit(
            [&line](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, RawJson>)
                    line += v.text;
                else if constexpr (std::is_same_v<V, std::string_view>)
                    line += nlohmann::json(std::string(v)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
                else if constexpr (std::is_same_v<V, std::string>)
                    line += nlohmann::json(v).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
                else
                    line += nlohmann::json(v).dump();
            },
            field.value);
    }
    line += "}\n";
    // The line is complete before locking, so the mutex covers only the file, and lines from
    // several threads cannot interleave.
    std::lock_guard lock(mMutex);
    mOut << line;
    mOut.flush();
    // Not logged here: log lines come back to this trace.
    if (!mOut.good()) mWriteFailed = true;
}

}  // namespace eng

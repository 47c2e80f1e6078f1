/*
 * Listens to the engine log from construction to destruction and keeps a copy of each message,
 * which tests then read or count by level and text. A mutex guards the kept lines, so messages may
 * arrive on one thread while another reads.
 */
#pragma once
// Collects engine log lines for the length of a test.
#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace gametest {

class LogCapture {
public:
    // Holds its own strings, so a line stays valid after the log callback has returned.
    struct Line {
        eng::LogLevel level;
        std::string text;
        std::string stackTrace;
    };

    // aQuiet keeps stderr silent while the capture lives.
    explicit LogCapture(bool aQuiet = false) : mQuiet(aQuiet) {
        if (mQuiet) eng::Log::SetStderrEnabled(false);
        mToken = eng::Log::Subscribe([this](const eng::LogMessage& aMessage) {
            std::lock_guard lock(mMutex);
            mLines.push_back({aMessage.level, std::string(aMessage.text), std::string(aMessage.stackTrace)});
        });
    }
    ~LogCapture() {
        // Must come before the members die, because the subscribed callback writes to mLines
        // through this object.
        eng::Log::Unsubscribe(mToken);
        if (mQuiet) eng::Log::SetStderrEnabled(true);
    }
    // A copy would share the token and unsubscribe it a second time, while the callback would
    // still point at the first object.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> Lines() const {
        std::lock_guard lock(mMutex);
        return mLines;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        // Lines() takes the lock itself, so it must not be held here: std::mutex cannot be locked
        // twice by one thread.
        for (const Line& l : Lines()) out.push_back(l.text);
        return out;
    }
    // Lines of a level that contain aText.
    int Count(eng::LogLevel aLevel, std::string_view aText) const {
        std::lock_guard lock(mMutex);
        return static_cast<int>(std::count_if(mLines.begin(), mLines.end(), [&](const Line& l) {
            return l.level == aLevel && l.text.find(aText) != std::string::npos;
        }));
    }
    // The first line of a level that contains aText, or "".
    std::string Find(eng::LogLevel aLevel, std::string_view aText) const {
        std::lock_guard lock(mMutex);
        for (const Line& l : mLines)
            if (l.level == aLevel && l.text.find(aText) != std::string::npos) return l.text;
        return {};
    }
    int Errors() const {
        std::lock_guard lock(mMutex);
        return static_cast<int>(
            std::count_if(mLines.begin(), mLines.end(), [](const Line& l) { return l.level == eng::LogLevel::Error; }));
    }
    // Lets a test count just what is logged from here on; the subscription stays.
    void Clear() {
        std::lock_guard lock(mMutex);
        mLines.clear();
    }

private:
    mutable std::mutex mMutex;
    std::vector<Line> mLines;
    std::uint64_t mToken = 0;
    bool mQuiet;
};

}  // namespace gametest

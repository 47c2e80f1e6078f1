/*
 * Turns script text into a checked list of commands and runs them across frames. LoadText matches
 * each line against the registered specs and replaces the list only when the whole text passes.
 * Tick then calls the handlers in order until one is still waiting, and takes that wait up again
 * at its next call. Log lines come in through a subscription and are kept under mLogMutex; nothing
 * here logs while holding it, since the subscriber takes the same lock.
 */
#include "engine/core/CharConv.h"
#include "engine/automation/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>

#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/log/Printable.h"
#include "engine/world/World.h"
#include "engine/log/Trace.h"

namespace eng {
namespace {

std::string Trim(std::string_view aText) {
    const auto begin = aText.find_first_not_of(" \t\r\n\v\f");
    if (begin == std::string_view::npos) return {};
    const auto end = aText.find_last_not_of(" \t\r\n\v\f");
    return std::string(aText.substr(begin, end - begin + 1));
}

std::vector<std::string> Words(std::string_view aText) {
    std::vector<std::string> words;
    std::istringstream in{std::string(aText)};
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The whole text must be the number: "1.5s" fails because parsing stops before the end, and
// infinities and NaN are refused even where they parse.
bool ParseNumber(const std::string& aText, double& aOut) {
    const char* end = aText.data() + aText.size();
    auto [ptr, ec] = FromChars(aText.data(), end, aOut);
    return ec == std::errc() && ptr == end && std::isfinite(aOut);
}

}  // namespace

// Wait({}) carries no new poll, which Tick takes as "keep asking the one you have", so the
// condition is stored once and tested again at each poll.
ScriptStep ScriptStep::WaitUntil(std::function<bool()> aDone) {
    return Wait([done = std::move(aDone)] { return done() ? Done() : Wait({}); });
}

ScriptRunner::ScriptRunner(World& aWorld) : mWorld(aWorld) {
    mLogToken = Log::Subscribe([this](const LogMessage& aMessage) {
        std::lock_guard lock(mLogMutex);
        for (auto& [text, seen] : mAwaitedLogs)
            if (!seen && aMessage.text.find(text) != std::string_view::npos) seen = true;
        mRecentLogs.emplace_back(aMessage.text);
        if (mRecentLogs.size() > RECENT_LOG_LINES) mRecentLogs.pop_front();
    });
    AddBuiltins();
}

// The subscriber captures this, so it has to go before the members it touches are destroyed.
ScriptRunner::~ScriptRunner() { Log::Unsubscribe(mLogToken); }

bool ScriptRunner::HasSeenLog(std::string_view aText) const {
    std::lock_guard lock(mLogMutex);
    // An awaited text answers from its flag alone, even when false: LoadText set it from the kept
    // lines and later lines update it.
    if (const auto awaited = mAwaitedLogs.find(aText); awaited != mAwaitedLogs.end()) return awaited->second;
    for (const std::string& line : mRecentLogs)
        if (line.find(aText) != std::string::npos) return true;
    return false;
}

void ScriptRunner::AddBuiltins() {
    AddCommand("wait", 1, 1, "wait SECONDS", [this](const ScriptCommand& c) {
        double seconds = 0;
        if (!ParseNumber(c.args[0], seconds) || seconds < 0) return ScriptStep::Fail("wait needs a number of seconds >= 0");
        const double until = mWorld.GetTime().time + seconds;
        World* world = &mWorld;
        // The end is fixed once, in world time: started at 2.0, "wait 0.5" ends at the first poll
        // that sees 2.499999 or more. The small margin keeps rounding in the time from costing one
        // more frame.
        return ScriptStep::WaitUntil([world, until] { return world->GetTime().time + 1e-6 >= until; });
    });
    AddCommand("frames", 1, 1, "frames N", [this](const ScriptCommand& c) {
        // An integer read as one: a float form ("1e20") would overflow the conversion.
        std::int64_t frames = -1;
        const std::string& text = c.args[0];
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), frames);
        const std::int64_t now = mWorld.GetTime().frameCount;
        // Bounding frames by the room left above now keeps now + frames from overflowing. At frame
        // 10, "frames 3" gives 13 and ends once the count reaches it.
        if (ec != std::errc() || ptr != text.data() + text.size() || frames < 0 ||
            frames > std::numeric_limits<std::int64_t>::max() - now)
            return ScriptStep::Fail("frames needs a whole number from 0 to " +
                                    std::to_string(std::numeric_limits<std::int64_t>::max() - now));
        const std::int64_t until = now + frames;
        World* world = &mWorld;
        return ScriptStep::WaitUntil([world, until] { return world->GetTime().frameCount >= until; });
    });
    // The application away for N frames (a minimised window, a hidden page): no
    // time passes in the world meanwhile; then it comes back.
    AddCommand("away", 1, 1, "away FRAMES", [this](const ScriptCommand& c) {
        int frames = -1;
        const std::string& text = c.args[0];
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), frames);
        if (ec != std::errc() || ptr != text.data() + text.size() || frames < 0)
            return ScriptStep::Fail("away needs a whole number of frames >= 0");
        mWorld.SetApplicationPaused(true);
        World* world = &mWorld;
        // Asked once at once, then once a paused frame.
        auto left = std::make_shared<int>(frames);
        // Each poll uses up one count: "away 2" waits on the poll made at once and on the next
        // Tick, then resumes on the Tick after that; "away 0" pauses and resumes within one Tick.
        // The count sits behind a pointer so that copies of the function share it.
        return ScriptStep::WaitUntil([world, left] {
            if ((*left)-- > 0) return false;
            world->SetApplicationPaused(false);
            return true;
        });
    });
    AddCommand("clock", 1, 1, "clock 2026-12-20T18:00:00", [this](const ScriptCommand& c) {
        std::string why;
        const auto ticks = calendar::ParseClockSetting(c.args[0], why);
        if (!ticks) return ScriptStep::Fail("clock " + why);
        mWorld.GetClock().Set(*ticks);
        return ScriptStep::Done();
    });
    AddCommand("expect log", 1, -1, "expect log TEXT", [this](const ScriptCommand& c) {
        if (HasSeenLog(c.rest)) return ScriptStep::Done();
        return ScriptStep::Fail("no log line contains \"" + c.rest + "\"");
    });
    AddCommand("quit", 0, 0, "quit", [this](const ScriptCommand&) {
        mWorld.RequestQuit();
        return ScriptStep::Done();
    });
}

void ScriptRunner::AddCommand(std::string aName, int aMinArgs, int aMaxArgs, std::string aUsage, Handler aHandler) {
    // Registering a name again replaces the earlier command. aName is moved from only after this,
    // as the comparison reads it.
    std::erase_if(mSpecs, [&](const Spec& s) { return s.name == aName; });
    mSpecs.push_back({std::move(aName), aMinArgs, aMaxArgs, std::move(aUsage), std::move(aHandler)});
}

const ScriptRunner::Spec* ScriptRunner::FindSpec(const std::vector<std::string>& aWords, std::size_t& aNameWords) const {
    // The longest name that matches the first words wins ("expect log" over "expect").
    const Spec* best = nullptr;
    aNameWords = 0;
    for (const Spec& spec : mSpecs) {
        const std::vector<std::string> name = Words(spec.name);
        // Skips names too long for std::equal to compare without running past aWords, and those no
        // longer than the best so far, so the order of registration does not decide between
        // "expect" and "expect log".
        if (name.size() > aWords.size() || name.size() <= aNameWords) continue;
        if (std::equal(name.begin(), name.end(), aWords.begin())) {
            best = &spec;
            aNameWords = name.size();
        }
    }
    return best;
}

bool ScriptRunner::LoadFile(const std::string& aPath, std::string& aError) {
    std::vector<std::uint8_t> data;
    try {
        data = FileSystem::Native().ReadAll(aPath, MAX_SCRIPT_BYTES);
    } catch (const FileError& e) {
        aError = e.Code() == std::errc::file_too_large
                     ? Printable(aPath) + ": larger than " + std::to_string(MAX_SCRIPT_BYTES) + " bytes, too large for a script"
                     : Printable(aPath) + ": cannot be read (" + e.Code().message() + ")";
        return false;
    }
    return LoadText(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), aPath, aError);
}

bool ScriptRunner::LoadText(std::string_view aText, const std::string& aSource, std::string& aError) {
    std::vector<ScriptCommand> commands;
    std::istringstream in{std::string(aText)};
    int number = 0;
    for (std::string raw; std::getline(in, raw);) {
        ++number;
        // A '#' cuts the line wherever it stands, so an argument cannot contain one. Trim also
        // drops the '\r' that getline leaves from CRLF text.
        const auto hash = raw.find('#');
        const std::string text = Trim(hash == std::string::npos ? raw : raw.substr(0, hash));
        if (text.empty()) continue;
        const std::vector<std::string> words = Words(text);
        std::size_t nameWords = 0;
        const Spec* spec = FindSpec(words, nameWords);
        const std::string where = Printable(aSource) + ":" + std::to_string(number) + ": ";
        if (!spec) {
            aError = where + "unknown command '" + Printable(words[0]) + "'";
            return false;
        }
        ScriptCommand command;
        command.line = number;
        command.name = spec->name;
        command.args.assign(words.begin() + static_cast<long>(nameWords), words.end());
        command.text = text;
        // The rest of the line after the name's words, spacing kept.
        std::size_t pos = 0;
        // Each name word is searched for from where the last one ended: in "expect   log  disk
        // full", "expect" ends at 6 and "log" at 12, so rest becomes "disk full". Joining args
        // instead would lose the spacing inside the text.
        for (std::size_t w = 0; w < nameWords; ++w) {
            pos = text.find(words[w], pos) + words[w].size();
        }
        command.rest = Trim(std::string_view(text).substr(pos));
        const int count = static_cast<int>(command.args.size());
        // Counts are checked at loading so that handlers can index args up to their minimum
        // without a test of their own.
        if (count < spec->minArgs || (spec->maxArgs >= 0 && count > spec->maxArgs)) {
            aError = where + "usage: " + spec->usage;
            return false;
        }
        commands.push_back(std::move(command));
    }
    mCommands = std::move(commands);
    {
        // Seeding the flags and registering the texts under one lock means a line arriving
        // meanwhile is either already in mRecentLogs or marks the new entry itself.
        std::lock_guard lock(mLogMutex);
        mAwaitedLogs.clear();
        for (const ScriptCommand& command : mCommands) {
            if (command.name != "expect log") continue;
            bool seen = false;
            for (const std::string& line : mRecentLogs) seen = seen || line.find(command.rest) != std::string::npos;
            mAwaitedLogs.emplace(command.rest, seen);
        }
    }
    mNext = 0;
    mWaiting = {};
    // This pointed into the list just replaced, so it is reset along with the wait.
    mWaitingCommand = nullptr;
    return true;
}

// The trace, when there is one, gets the command's text on success and the reason on failure; only
// a failure is counted and logged. The script goes on after it.
void ScriptRunner::Report(const ScriptCommand& aCommand, const ScriptStep& aStep) {
    const bool ok = aStep.kind != ScriptStep::Kind::Failed;
    if (!ok) {
        ++mFailures;
        Log::Error("script line " + std::to_string(aCommand.line) + " (" + Printable(aCommand.text) +
                   "): " + Printable(aStep.message));
    }
    if (Trace* trace = mWorld.GetTrace())
        trace->Write("script", {{"line", aCommand.line}, {"ok", ok}, {"message", ok ? aCommand.text : aStep.message}});
}

void ScriptRunner::Tick() {
    if (mWaiting.poll) {
        ScriptStep step = mWaiting.poll();
        if (step.kind == ScriptStep::Kind::Waiting) {
            if (step.poll) mWaiting = std::move(step);  // a poll may hand over to the next stage
            return;
        }
        mWaiting = {};
        Report(*mWaitingCommand, step);
        mWaitingCommand = nullptr;
    }
    while (mNext < mCommands.size() && !mWorld.IsQuitRequested()) {
        const ScriptCommand& command = mCommands[mNext++];
        std::size_t nameWords = 0;
        // Looked up again, not kept from loading: AddCommand can move or replace specs, and a
        // pointer stored back then could dangle.
        const Spec* spec = FindSpec(Words(command.text), nameWords);
        ScriptStep step;
        try {
            step = spec->handler(command);
        } catch (const std::exception& e) {
            step = ScriptStep::Fail(e.what());
        }
        if (step.kind == ScriptStep::Kind::Waiting) {
            // Some waits are over at once ("wait 0", "frames 0").
            ScriptStep now = step.poll ? step.poll() : ScriptStep::Done();
            if (now.kind == ScriptStep::Kind::Waiting) {
                // The first poll may already hand over the next stage's poll; without one, the
                // handler's own poll stays in use.
                mWaiting = now.poll ? std::move(now) : std::move(step);
                mWaitingCommand = &command;
                return;
            }
            step = std::move(now);
        }
        Report(command, step);
    }
}

}  // namespace eng

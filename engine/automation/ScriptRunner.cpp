#include "engine/automation/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/world/World.h"
#include "engine/core/Log.h"
#include "engine/log/Trace.h"

namespace eng {
namespace {

std::string Trim(std::string_view aText) {
    const auto begin = aText.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos) return {};
    const auto end = aText.find_last_not_of(" \t\r");
    return std::string(aText.substr(begin, end - begin + 1));
}

std::vector<std::string> Words(std::string_view aText) {
    std::vector<std::string> words;
    std::istringstream in{std::string(aText)};
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

bool ParseNumber(const std::string& aText, double& aOut) {
    const char* end = aText.data() + aText.size();
    auto [ptr, ec] = std::from_chars(aText.data(), end, aOut);
    return ec == std::errc() && ptr == end && std::isfinite(aOut);
}

}  // namespace

ScriptStep ScriptStep::WaitUntil(std::function<bool()> aDone) {
    return Wait([done = std::move(aDone)] { return done() ? Done() : Wait({}); });
}

ScriptRunner::ScriptRunner(World& aWorld) : mWorld(aWorld) {
    mLogToken = Log::Subscribe([this](const LogMessage& aMessage) {
        std::lock_guard lock(mLogMutex);
        mLogLines.emplace_back(aMessage.text);
    });
    AddBuiltins();
}

ScriptRunner::~ScriptRunner() { Log::Unsubscribe(mLogToken); }

bool ScriptRunner::HasSeenLog(std::string_view aText) const {
    std::lock_guard lock(mLogMutex);
    for (const std::string& line : mLogLines)
        if (line.find(aText) != std::string::npos) return true;
    return false;
}

void ScriptRunner::AddBuiltins() {
    AddCommand("wait", 1, 1, "wait SECONDS", [this](const ScriptCommand& c) {
        double seconds = 0;
        if (!ParseNumber(c.args[0], seconds) || seconds < 0) return ScriptStep::Fail("wait needs a number of seconds >= 0");
        const double until = mWorld.GetTime().time + seconds;
        World* world = &mWorld;
        return ScriptStep::WaitUntil([world, until] { return world->GetTime().time + 1e-6 >= until; });
    });
    AddCommand("frames", 1, 1, "frames N", [this](const ScriptCommand& c) {
        double frames = 0;
        if (!ParseNumber(c.args[0], frames) || frames < 0 || std::floor(frames) != frames)
            return ScriptStep::Fail("frames needs a whole number >= 0");
        const std::int64_t until = mWorld.GetTime().frameCount + static_cast<std::int64_t>(frames);
        World* world = &mWorld;
        return ScriptStep::WaitUntil([world, until] { return world->GetTime().frameCount >= until; });
    });
    AddCommand("clock", 1, 1, "clock 2026-12-20T18:00:00", [this](const ScriptCommand& c) {
        const auto ticks = calendar::ParseIso8601(c.args[0]);
        if (!ticks) return ScriptStep::Fail("clock needs a local date and time such as 2026-12-20T18:00:00");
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
    std::erase_if(mSpecs, [&](const Spec& s) { return s.name == aName; });
    mSpecs.push_back({std::move(aName), aMinArgs, aMaxArgs, std::move(aUsage), std::move(aHandler)});
}

const ScriptRunner::Spec* ScriptRunner::FindSpec(const std::vector<std::string>& aWords, std::size_t& aNameWords) const {
    // The longest name that matches the first words wins ("expect log" over "expect").
    const Spec* best = nullptr;
    aNameWords = 0;
    for (const Spec& spec : mSpecs) {
        const std::vector<std::string> name = Words(spec.name);
        if (name.size() > aWords.size() || name.size() <= aNameWords) continue;
        if (std::equal(name.begin(), name.end(), aWords.begin())) {
            best = &spec;
            aNameWords = name.size();
        }
    }
    return best;
}

bool ScriptRunner::LoadFile(const std::string& aPath, std::string& aError) {
    std::ifstream in(aPath, std::ios::binary);
    if (!in) {
        aError = aPath + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), aPath, aError);
}

bool ScriptRunner::LoadText(std::string_view aText, const std::string& aSource, std::string& aError) {
    std::vector<ScriptCommand> commands;
    std::istringstream in{std::string(aText)};
    int number = 0;
    for (std::string raw; std::getline(in, raw);) {
        ++number;
        const auto hash = raw.find('#');
        const std::string text = Trim(hash == std::string::npos ? raw : raw.substr(0, hash));
        if (text.empty()) continue;
        const std::vector<std::string> words = Words(text);
        std::size_t nameWords = 0;
        const Spec* spec = FindSpec(words, nameWords);
        const std::string where = aSource + ":" + std::to_string(number) + ": ";
        if (!spec) {
            aError = where + "unknown command '" + words[0] + "'";
            return false;
        }
        ScriptCommand command;
        command.line = number;
        command.name = spec->name;
        command.args.assign(words.begin() + static_cast<long>(nameWords), words.end());
        command.text = text;
        // The rest of the line after the name's words, spacing kept.
        std::size_t pos = 0;
        for (std::size_t w = 0; w < nameWords; ++w) {
            pos = text.find(words[w], pos) + words[w].size();
        }
        command.rest = Trim(std::string_view(text).substr(pos));
        const int count = static_cast<int>(command.args.size());
        if (count < spec->minArgs || (spec->maxArgs >= 0 && count > spec->maxArgs)) {
            aError = where + "usage: " + spec->usage;
            return false;
        }
        commands.push_back(std::move(command));
    }
    mCommands = std::move(commands);
    mNext = 0;
    mWaiting = {};
    mWaitingCommand = nullptr;
    return true;
}

void ScriptRunner::Report(const ScriptCommand& aCommand, const ScriptStep& aStep) {
    const bool ok = aStep.kind != ScriptStep::Kind::Failed;
    if (!ok) {
        ++mFailures;
        Log::Error("script line " + std::to_string(aCommand.line) + " (" + aCommand.text + "): " + aStep.message);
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

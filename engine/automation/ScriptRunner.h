#pragma once
// Runs an automation script (--script FILE): one command a line, "#" starts a
// comment. Commands run one after the other; a command may wait (for time, for
// frames, for something to happen) before the next one starts. Every command
// is reported in the trace when it ends; a failed one makes the run fail.
//
// Subsystems add their own commands with AddCommand before the script loads;
// a command name may have several words ("expect log").
#include <cstdint>
#include <deque>
#include <map>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class World;

struct ScriptCommand {
    int line = 0;
    std::string name;                // the command's words, "expect log"
    std::vector<std::string> args;   // the words after the name
    std::string rest;                // the text after the name, as written (trimmed)
    std::string text;                // the whole line, trimmed
};

// What a command did: done, failed, or waiting until a condition holds.
struct ScriptStep {
    enum class Kind { Done, Failed, Waiting };
    Kind kind = Kind::Done;
    std::string message;
    std::function<ScriptStep()> poll;  // for Waiting: asked once a frame

    static ScriptStep Done() { return {}; }
    static ScriptStep Fail(std::string aMessage) { return {Kind::Failed, std::move(aMessage), {}}; }
    static ScriptStep Wait(std::function<ScriptStep()> aPoll) { return {Kind::Waiting, {}, std::move(aPoll)}; }
    // Waits until aDone() holds.
    static ScriptStep WaitUntil(std::function<bool()> aDone);
};

class ScriptRunner {
public:
    using Handler = std::function<ScriptStep(const ScriptCommand&)>;

    explicit ScriptRunner(World& aWorld);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // aMaxArgs < 0: any number.
    void AddCommand(std::string aName, int aMinArgs, int aMaxArgs, std::string aUsage, Handler aHandler);

    // No real script comes near this; a larger file (or an endless one) is refused.
    static constexpr std::size_t MAX_SCRIPT_BYTES = 1u << 20;

    // Parses the whole script first; an error names the file and the line.
    bool LoadFile(const std::string& aPath, std::string& aError);
    bool LoadText(std::string_view aText, const std::string& aSource, std::string& aError);

    // Runs commands until one waits or the script ends. The world calls it at
    // the start of every frame (and the program once before the first frame).
    void Tick();
    bool IsFinished() const { return mNext >= mCommands.size() && !mWaiting.poll; }
    int FailureCount() const { return mFailures; }

    // Whether a log line since the runner started held aText (for "expect log").
    // Exact for the texts of the loaded script's "expect log" lines, which are
    // matched as lines arrive; other texts are looked for among the last
    // RECENT_LOG_LINES lines only, so memory stays flat in long runs.
    [[nodiscard]] bool HasSeenLog(std::string_view aText) const;
    static constexpr std::size_t RECENT_LOG_LINES = 1000;

private:
    struct Spec {
        std::string name;
        int minArgs;
        int maxArgs;
        std::string usage;
        Handler handler;
    };
    const Spec* FindSpec(const std::vector<std::string>& aWords, std::size_t& aNameWords) const;
    void Report(const ScriptCommand& aCommand, const ScriptStep& aStep);
    void AddBuiltins();

    World& mWorld;
    std::vector<Spec> mSpecs;
    std::vector<ScriptCommand> mCommands;
    std::size_t mNext = 0;
    ScriptStep mWaiting;
    const ScriptCommand* mWaitingCommand = nullptr;
    int mFailures = 0;

    mutable std::mutex mLogMutex;
    std::map<std::string, bool, std::less<>> mAwaitedLogs;  // text -> seen
    std::deque<std::string> mRecentLogs;
    std::uint64_t mLogToken = 0;
};

}  // namespace eng

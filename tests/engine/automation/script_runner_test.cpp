/*
 * Feeds short text scripts to a script runner and checks their effect on a world, the failure
 * count and the trace. RunScript is the shared path: it loads the text, has the world tick the
 * runner in its frames, and reports when the script quit and how many commands failed. Mistakes of
 * form are caught on loading, while bad values fail as the command runs and the script goes on.
 * Switching the log's stderr output acts on the whole process, so tests that turn it off turn it
 * back on.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/automation/ScriptRunner.h"
#include "engine/world/World.h"
#include "engine/core/Log.h"
#include "engine/log/Trace.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> ReadLines(const fs::path& aPath) {
    std::ifstream in(aPath);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct ScriptRun {
    int quitFrame = -1;
    int failures = 0;
};

ScriptRun RunScript(const std::string& aScript, eng::World& aWorld, eng::ScriptRunner& aRunner, int aMaxFrames = 1000) {
    std::string error;
    EXPECT_TRUE(aRunner.LoadText(aScript, "s.txt", error)) << error;
    aWorld.AddInputPoller([&] { aRunner.Tick(); });
    // The first tick comes before a frame has passed, so a script that never waits quits at frame
    // 0. The poller holds the runner by reference and stays in the world, so the runner must
    // outlive any later frames.
    aRunner.Tick();
    while (!aWorld.IsQuitRequested() && aWorld.GetTime().frameCount < aMaxFrames) aWorld.Frame();
    return {aWorld.IsQuitRequested() ? static_cast<int>(aWorld.GetTime().frameCount) : -1, aRunner.FailureCount()};
}

TEST(ScriptRunner, ParseErrorsNameTheLine) {
    eng::World world;
    eng::ScriptRunner runner(world);
    std::string error;
    EXPECT_FALSE(runner.LoadText("wait 1\n# fine\n\nfly away\n", "s.txt", error));
    EXPECT_EQ(error, "s.txt:4: unknown command 'fly'");
    EXPECT_FALSE(runner.LoadText("wait\n", "s.txt", error));
    EXPECT_EQ(error, "s.txt:1: usage: wait SECONDS");
    EXPECT_FALSE(runner.LoadText("quit now\n", "s.txt", error));
    EXPECT_EQ(error, "s.txt:1: usage: quit");
    // Lines of other white space (vertical tab, form feed) are blank lines, not a crash.
    EXPECT_TRUE(runner.LoadText("\v\nwait 1\f\n \f\v\t\n", "s.txt", error)) << error;
    EXPECT_FALSE(runner.LoadText("\f\vfly\v\n", "s.txt", error));
    EXPECT_EQ(error, "s.txt:1: unknown command 'fly'");
}

TEST(ScriptRunner, WaitsAndFramesAddUp) {
    eng::World world;
    eng::ScriptRunner runner(world);
    // The world runs 30 frames for a second here: 30 + 15 + 15 = 60.
    EXPECT_EQ(RunScript("wait 1   # one second\nframes 15\nwait 0.5\nquit\n", world, runner).quitFrame, 60);
}

TEST(ScriptRunner, FailedCommandsAreCountedAndTraced) {
    const fs::path path = fs::temp_directory_path() / ("skyhunt-script-trace-" + std::to_string(::getpid()) + ".jsonl");
    {
        // Declared first so that it outlives the world using it; the block ends before the file is
        // read, so the trace is gone by then.
        eng::Trace trace(path.string());
        eng::World world(eng::WorldOptions(nullptr, &trace));
        eng::ScriptRunner runner(world);
        eng::Log::SetStderrEnabled(false);
        eng::Log::Info("the bus is ready");
        // 'wait nope' has the right number of words, so it loads and fails when run. It and the
        // second 'expect log' are the two failures, and neither holds up the commands after it.
        const ScriptRun run = RunScript(
            "expect log bus is ready\nexpect log nothing like this\nclock 2026-12-25T08:30:00\nwait nope\nquit\n", world,
            runner);
        eng::Log::SetStderrEnabled(true);
        EXPECT_EQ(run.failures, 2);
        EXPECT_EQ(run.quitFrame, 0);
        EXPECT_EQ(eng::calendar::FormatIso8601(world.GetClock().Now()), "2026-12-25T08:30:00");
    }
    std::vector<std::string> script;
    for (const std::string& line : ReadLines(path))
        if (line.find("\"kind\": \"script\"") != std::string::npos) script.push_back(line);
    ASSERT_EQ(script.size(), 5u);
    EXPECT_EQ(script[0], R"({"frame": 0, "time": 0.0, "kind": "script", "line": 1, "ok": true, "message": "expect log bus is ready"})");
    EXPECT_EQ(script[1], R"({"frame": 0, "time": 0.0, "kind": "script", "line": 2, "ok": false, "message": "no log line contains \"nothing like this\""})");
    EXPECT_NE(script[3].find("\"ok\": false"), std::string::npos);
    fs::remove(path);
}

TEST(ScriptRunner, SubsystemsAddCommandsThatWait) {
    eng::World world;
    eng::ScriptRunner runner(world);
    bool ready = false;
    runner.AddCommand("await ready", 0, 0, "await ready", [&](const eng::ScriptCommand&) {
        return eng::ScriptStep::WaitUntil([&] { return ready; });
    });
    // Added before RunScript adds the runner's own poller, so that in frame 7 the flag is set
    // before the script looks; the other way round, it would quit at frame 8.
    world.AddInputPoller([&] { ready = ready || world.GetTime().frameCount == 7; });
    EXPECT_EQ(RunScript("await ready\nquit\n", world, runner).quitFrame, 7);
}

}  // namespace

TEST(ScriptRunner, ExpectLogMatchesAsLinesArriveAndKeepsOnlyRecentLinesBesides) {
    eng::Log::SetStderrEnabled(false);
    eng::World world;
    eng::ScriptRunner runner(world);
    std::string error;
    // The script is never ticked: loading alone tells the runner which texts to watch for.
    ASSERT_TRUE(runner.LoadText("frames 2\nexpect log the early line\nquit\n", "s.txt", error)) << error;
    eng::Log::Info("the early line, logged first");
    eng::Log::Info("a line no script waits for");
    for (std::size_t i = 0; i < eng::ScriptRunner::RECENT_LOG_LINES + 10; ++i) eng::Log::Info("filler " + std::to_string(i));
    eng::Log::SetStderrEnabled(true);
    EXPECT_TRUE(runner.HasSeenLog("the early line"));         // awaited: matched when it came
    EXPECT_FALSE(runner.HasSeenLog("a line no script waits"));  // not awaited: only recent lines are kept
    // The last filler is numbered RECENT_LOG_LINES + 9, so this needs the constant to be at least
    // 996.
    EXPECT_TRUE(runner.HasSeenLog("filler 1005"));
}

TEST(ScriptRunner, NumbersOutsideTheirRangeAndEndlessOrHugeScriptsAreRefused) {
    eng::Log::SetStderrEnabled(false);
    // The second value is 2^63, one more than a signed 64-bit integer holds. The limit of 5 frames
    // ends the run soon should a huge count be accepted.
    for (const char* frames : {"1e20", "9223372036854775808", "-1", "1.5"}) {
        eng::World world;
        eng::ScriptRunner runner(world);
        EXPECT_EQ(RunScript(std::string("frames ") + frames + "\nquit\n", world, runner, 5).failures, 1) << frames;
    }
    for (const char* clock : {"9999-12-31T23:59:58", "9999-01-01T00:00:00"}) {
        eng::World world;
        eng::ScriptRunner runner(world);
        EXPECT_EQ(RunScript(std::string("clock ") + clock + "\nquit\n", world, runner, 5).failures, 1) << clock;
    }
    eng::Log::SetStderrEnabled(true);
    eng::World world;
    eng::ScriptRunner runner(world);
    std::string error;
    EXPECT_FALSE(runner.LoadFile("/dev/zero", error));
    EXPECT_EQ(error, "/dev/zero: cannot be read (not a regular file)");  // endless: never read at all
    const std::string huge = (std::filesystem::temp_directory_path() / ("skyhunt-huge-script-" + std::to_string(::getpid()))).string();
    // One byte over the limit of 2^20, and a single comment if parsed, so size is the reason for
    // refusal. The temporary stream closes at the end of the statement, so the file is complete
    // before it is loaded.
    std::ofstream(huge) << std::string((1 << 20) + 1, '#');
    EXPECT_FALSE(runner.LoadFile(huge, error));
    EXPECT_EQ(error, huge + ": larger than 1048576 bytes, too large for a script");
    std::filesystem::remove(huge);
    EXPECT_FALSE(runner.LoadFile("/nonexistent/script.txt", error));
    EXPECT_EQ(error, "/nonexistent/script.txt: cannot be read (No such file or directory)");
}

TEST(ScriptRunner, ErrorsShowNonPrintableBytesEscaped) {
    eng::World world;
    eng::ScriptRunner runner(world);
    std::string error;
    // A byte order mark is not skipped: it becomes part of the first word, and is escaped although
    // it is valid UTF-8.
    EXPECT_FALSE(runner.LoadText("\xEF\xBB\xBFwait 1\n", "s.txt", error));
    EXPECT_EQ(error, "s.txt:1: unknown command '\\xEF\\xBB\\xBFwait'");
    EXPECT_FALSE(runner.LoadText("w\x01\x7F\xFF\x1B[2J\n", "s.txt", error));
    EXPECT_EQ(error, "s.txt:1: unknown command 'w\\x01\\x7F\\xFF\\x1B[2J'");
    EXPECT_FALSE(runner.LoadText("caf\xC3\xA9\n", "s.txt", error));
    EXPECT_EQ(error, "s.txt:1: unknown command 'caf\xC3\xA9'");  // valid UTF-8 stays as it is
}

// The shipped content, booted headless through the command line in-process:
// the start sequence as its trace shows it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// aScript, when given, is run with --script.
std::vector<json> RunAndReadTrace(const std::vector<std::string>& aArgs, int& aExit, const std::string& aScript = "") {
    // One folder a test: CTest runs the tests side by side.
    const fs::path dir = fs::temp_directory_path() /
                         ("skyhunt_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                          std::to_string(::getpid()));
    // A folder left behind by an earlier process with the same id could still hold a save, and the
    // boot would then no longer be a first run.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string trace = (dir / "trace.jsonl").string();
    std::vector<std::string> args{"skyhunt", "play", "--headless", "--trace", trace, "--data-dir", (dir / "data").string()};
    args.insert(args.end(), aArgs.begin(), aArgs.end());
    if (!aScript.empty()) {
        std::ofstream(dir / "script.txt") << aScript;
        args.push_back("--script");
        args.push_back((dir / "script.txt").string());
    }
    // These pointers lead into the strings of args, so args must not change from here until Run
    // returns.
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    // The save manager makes its pass key in the config folder on first run: not the user's.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // The value is copied because setenv may invalidate what getenv returned. After the run,
    // config itself is only tested for null, which tells an unset variable from an empty one.
    const std::string savedConfig = config ? config : "";
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    aExit = app::Run(static_cast<int>(argv.size()), argv.data());
    if (config) setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
    std::vector<json> records;
    std::ifstream in(trace);
    // Parsing throws on a malformed line, so a broken trace fails the test instead of yielding
    // fewer records.
    for (std::string line; std::getline(in, line);) records.push_back(json::parse(line));
    fs::remove_all(dir);
    return records;
}

// One pass over the trace collects states, saves and loading events in record order. The checks
// after the loop mostly compare these with each other, so the exact frame of the switch is not
// written down here.
TEST(StartupScenario, TheHeadlessBootReachesTheMainStateAfterTheTitleMinimum) {
    int exit = -1;
    const std::vector<json> records = RunAndReadTrace({"--frames", "90"}, exit);
    ASSERT_EQ(exit, 0);

    std::vector<std::string> states;  // "machine/state", in order
    // -1 stands for "not seen yet"; the OnLoadingStarted check inside the loop relies on it.
    std::int64_t mainFrame = -1, launchCompleteFrame = -1;
    double mainTime = 0;
    int loadingStarted = 0;
    std::vector<std::int64_t> loadingEnded;
    std::vector<std::string> saves;  // "frame op"
    for (const json& r : records) {
        if (r["kind"] == "save") saves.push_back(std::to_string(r["frame"].get<int>()) + " " + r["op"].get<std::string>());
        if (r["kind"] == "log") {
            EXPECT_NE(r["level"], "error") << r.dump();
        }
        if (r["kind"] == "state") {
            states.push_back(r["machine"].get<std::string>() + "/" + r["state"].get<std::string>());
            if (states.back() == "Game/Main") {
                mainFrame = r["frame"];
                mainTime = r["time"];
            }
            if (states.back() == "Start/LaunchComplete") launchCompleteFrame = r["frame"];
        }
        if (r["kind"] == "event" && r["name"] == "OnLoadingStarted") {
            ++loadingStarted;
            EXPECT_EQ(r["args"], json::array());
            // This works because records are read in trace order: mainFrame stays -1 until the
            // Game/Main record has been read, so an event that comes after that record fails here.
            EXPECT_EQ(mainFrame, -1) << "OnLoadingStarted after the switch";
        }
        if (r["kind"] == "event" && r["name"] == "OnLoadingEnded") loadingEnded.push_back(r["frame"]);
    }
    EXPECT_EQ(states, (std::vector<std::string>{"Game/Start", "Start/TitleLoad", "Start/ManagersLoad",
                                                "Start/LaunchComplete", "Game/Main", "Main/Menus"}));
    EXPECT_EQ(loadingStarted, 1);

    // The switch comes at the first frame past 2.0 s (the start state was entered at 0).
    ASSERT_GT(mainFrame, 0);
    EXPECT_GT(mainTime, 2.0);
    // The frame before the switch must not lie past 2.0 s at 30 frames a second. Frame 61 passes,
    // as 60 / 30 is exactly 2.0; frame 62 would give 61 / 30, about 2.03, and fail.
    EXPECT_LE(static_cast<double>(mainFrame - 1) / 30, 2.0);

    // OnLoadingEnded on every frame from the end of the manager load to the switch, once a frame.
    ASSERT_FALSE(loadingEnded.empty());
    // The two ends are pinned to state changes and the loop below demands steps of exactly one, so
    // a skipped frame and a doubled event both fail. front() and back() need the non-empty
    // assertion above.
    EXPECT_EQ(loadingEnded.front(), launchCompleteFrame);
    EXPECT_EQ(loadingEnded.back(), mainFrame);
    for (std::size_t i = 1; i < loadingEnded.size(); ++i) EXPECT_EQ(loadingEnded[i], loadingEnded[i - 1] + 1);

    // The save is loaded (fresh, on a first run: and written at once) at the switch, and written at quit.
    const std::string atSwitch = std::to_string(mainFrame);
    // The order counts: fresh load, first write, then the write at quit, whose frame 90 is the
    // number passed with --frames.
    EXPECT_EQ(saves, (std::vector<std::string>{atSwitch + " fresh", atSwitch + " write", "90 write"}));
}

TEST(StartupScenario, ScriptsExpectTheEventsOfTheStart) {
    int exit = -1;
    std::vector<json> records = RunAndReadTrace(
        {}, exit, "expect event OnLoadingStarted\nwait 2.1\nexpect event OnLoadingStarted\nexpect event OnLoadingEnded\n"
                  "expect event OnGamePaused\nexpect event OnNothing\nquit\n");
    EXPECT_EQ(exit, 1);  // two expectations fail
    std::vector<std::pair<int, bool>> results;
    for (const json& r : records)
        if (r["kind"] == "script") results.emplace_back(r["line"], r["ok"]);
    EXPECT_EQ(results, (std::vector<std::pair<int, bool>>{
                           {1, false}, {2, true}, {3, true}, {4, true}, {5, false}, {6, false}, {7, true}}));
}

TEST(StartupScenario, TheTitleCoversTheLoadThenTheMainMenuShows) {
    int exit = -1;
    const std::vector<json> records = RunAndReadTrace({"--frames", "90"}, exit);
    ASSERT_EQ(exit, 0);
    std::int64_t firstLoadingEnded = -1, mainFrame = -1;
    std::vector<std::string> screens;  // "op id" in order
    std::map<std::string, std::int64_t> frameOf;
    for (const json& r : records) {
        if (r["kind"] == "event" && r["name"] == "OnLoadingEnded" && firstLoadingEnded < 0) firstLoadingEnded = r["frame"];
        if (r["kind"] == "state" && r["machine"] == "Game" && r["state"] == "Main") mainFrame = r["frame"];
        if (r["kind"] == "screen" && (r["op"] == "show" || r["op"] == "hide")) {
            const std::string entry = r["op"].get<std::string>() + " " + r["id"].get<std::string>();
            screens.push_back(entry);
            frameOf[entry] = r["frame"];
        }
    }
    // A first launch: the main menu opens the tutorial.
    EXPECT_EQ(screens, (std::vector<std::string>{"show TitleLoading", "show DefaultBackground", "show MainMenu",
                                                 "hide TitleLoading", "show TutoPopup"}));
    // Shown while loading, hidden at least one second after the first OnLoadingEnded, once
    // the main menu is under it (no empty frame between them): as soon as the menu's
    // transition leaves the screen manager free.
    EXPECT_LT(frameOf["show TitleLoading"], firstLoadingEnded);
    EXPECT_GE(frameOf["hide TitleLoading"], firstLoadingEnded + 30);
    EXPECT_GE(frameOf["show DefaultBackground"], mainFrame);
    EXPECT_GT(frameOf["hide TitleLoading"], frameOf["show MainMenu"]);
    EXPECT_LE(frameOf["hide TitleLoading"], frameOf["show MainMenu"] + 15);
}

// RunAndReadTrace does not fit here because it deletes its folder after one run. These two runs
// share a data folder, and also a config folder, so that the dump finds the pass key the first run
// made and can decrypt its save.
TEST(StartupScenario, AFirstBootWritesADefaultSaveThatDumpReadsBack) {
    const fs::path dir = fs::temp_directory_path() / ("skyhunt_first_boot_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string savedConfig = config ? config : "";
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    auto run = [](std::vector<std::string> aArgs) {
        aArgs.insert(aArgs.begin(), "skyhunt");
        std::vector<const char*> argv;
        for (const auto& a : aArgs) argv.push_back(a.c_str());
        return app::Run(static_cast<int>(argv.size()), argv.data());
    };
    const std::string data = (dir / "data").string();
    // 70 frames carry the run past the switch to the main state, just after 2.0 s, where a fresh
    // save is first written.
    EXPECT_EQ(run({"play", "--headless", "--frames", "70", "--data-dir", data}), 0);
    // Capturing starts only after the play run, so the text holds the dump's output alone and
    // parses as one JSON document.
    testing::internal::CaptureStdout();
    EXPECT_EQ(run({"save", "dump", "--data-dir", data}), 0);
    const json dump = json::parse(testing::internal::GetCapturedStdout());
    if (config) setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
    fs::remove_all(dir);

    EXPECT_EQ(dump["container"], json({{"layout", 1}, {"encrypted", true}}));
    EXPECT_EQ(dump["storageVersion"], 0);
    const json& save = dump["userSave"];
    EXPECT_EQ(save["version"], 2);
    EXPECT_EQ(save["constellations"].size(), 21u);
    EXPECT_EQ(save["collectables"].size(), 21u);
    EXPECT_EQ(save["rewards"].size(), 5u);
    EXPECT_EQ(save["contestChance"], 0);
    // Entries are keyed by the number as a string. Comparing the whole object also fails on an
    // extra field, not just on a wrong value.
    EXPECT_EQ(save["constellations"]["16"], json({{"revealTime", 0}, {"isFound", false}, {"isNew", false}}));
}

}  // namespace

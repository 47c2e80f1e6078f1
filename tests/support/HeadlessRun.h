#pragma once
// Runs the shipped command line in-process, headless, in a folder of its own
// (CTest runs tests side by side), and reads back its trace.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"

namespace testsupport {

class HeadlessRun {
public:
    HeadlessRun()
        : mDir(std::filesystem::temp_directory_path() /
               ("skyhunt_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(::getpid()))) {
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
    }
    ~HeadlessRun() { std::filesystem::remove_all(mDir); }
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    // A path inside the run's folder.
    [[nodiscard]] std::string Path(const std::string& aName) const { return (mDir / aName).string(); }

    // Runs `skyhunt play --headless` with the trace, a data folder and, when
    // given, aScript; returns the exit status.
    int Play(const std::vector<std::string>& aArgs, const std::string& aScript = "") {
        std::vector<std::string> args{"skyhunt", "play",       "--headless", "--trace",
                                      Path("trace.jsonl"), "--data-dir", Path("data")};
        args.insert(args.end(), aArgs.begin(), aArgs.end());
        if (!aScript.empty()) {
            std::ofstream(Path("script.txt")) << aScript;
            args.push_back("--script");
            args.push_back(Path("script.txt"));
        }
        std::vector<const char*> argv;
        for (const auto& a : args) argv.push_back(a.c_str());
        // The save manager makes its pass key in the config folder on first run: not the user's.
        const char* config = std::getenv("XDG_CONFIG_HOME");
        const std::string savedConfig = config ? config : "";
        setenv("XDG_CONFIG_HOME", Path("config").c_str(), 1);
        const int exit = app::Run(static_cast<int>(argv.size()), argv.data());
        if (config) setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
        return exit;
    }

    // The trace of the last run, a record a line.
    [[nodiscard]] std::vector<nlohmann::json> Trace() const {
        std::vector<nlohmann::json> records;
        std::ifstream in(Path("trace.jsonl"));
        for (std::string line; std::getline(in, line);) records.push_back(nlohmann::json::parse(line));
        return records;
    }

    // The script records of the trace that failed, as "line: message".
    [[nodiscard]] std::vector<std::string> FailedCommands() const {
        std::vector<std::string> failed;
        for (const auto& r : Trace())
            if (r["kind"] == "script" && !r["ok"].get<bool>())
                failed.push_back(std::to_string(r["line"].get<int>()) + ": " + r["message"].get<std::string>());
        return failed;
    }

private:
    std::filesystem::path mDir;
};

}  // namespace testsupport

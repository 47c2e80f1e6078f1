#pragma once
// Runs the command line in-process in a folder of its own (data, config,
// trace, script), and reads back the trace.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"

namespace testing_support {

struct HeadlessRun {
    int exit = -1;
    std::vector<nlohmann::json> records;

    // The records of one kind, in order.
    [[nodiscard]] std::vector<nlohmann::json> Kind(const std::string& aKind) const {
        std::vector<nlohmann::json> out;
        for (const auto& r : records)
            if (r.value("kind", "") == aKind) out.push_back(r);
        return out;
    }
};

// `skyhunt play --headless` with aArgs and, when given, aScript.
inline HeadlessRun RunHeadless(const std::vector<std::string>& aArgs, const std::string& aScript = "") {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() /
                         ("skyhunt_run_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                          std::to_string(::getpid()));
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
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string savedConfig = config ? config : "";
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    HeadlessRun run;
    run.exit = app::Run(static_cast<int>(argv.size()), argv.data());
    if (config) setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) run.records.push_back(nlohmann::json::parse(line));
    fs::remove_all(dir);
    return run;
}

}  // namespace testing_support

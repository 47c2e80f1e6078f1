#pragma once
// Runs the shipped command line in-process, headless, in a sandbox folder of
// its own (CTest runs tests side by side), and reads back its trace.
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/CliSandbox.h"

namespace testsupport {

class HeadlessRun {
public:
    // A path inside the run's folder.
    [[nodiscard]] std::string Path(const std::string& aName) const { return mSandbox / aName; }
    // The runs' persistent data folder.
    [[nodiscard]] std::string DataDir() const { return mSandbox.Data(); }
    // The save pass key of the next runs (SKYHUNT_SAVE_PASSKEY).
    void SetPassKey(std::string aKey) { mSandbox.passKey = std::move(aKey); }
    // The folder, config and pass key the runs use.
    [[nodiscard]] testing_support::CliSandbox& Sandbox() { return mSandbox; }

    // Runs `skyhunt play --headless` with the trace, a data folder and, when
    // given, aScript; returns the exit status.
    int Play(const std::vector<std::string>& aArgs, const std::string& aScript = "") {
        std::vector<std::string> args{"play", "--trace", Path("trace.jsonl")};
        args.insert(args.end(), aArgs.begin(), aArgs.end());
        if (!aScript.empty()) {
            args.push_back("--script");
            args.push_back(mSandbox.Write("script.txt", aScript));
        }
        return mSandbox.Run(args).exit;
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
    testing_support::CliSandbox mSandbox;
};

}  // namespace testsupport

#pragma once
// Runs the command line in-process in a folder of its own, with its own config
// folder (and so its own pass key), and captures what it prints.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/App.h"

namespace testing_support {

struct CliResult {
    int exit = -1;
    std::string out;
    std::string err;
};

class CliSandbox {
public:
    CliSandbox() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        mDir = std::filesystem::temp_directory_path() /
               ("skyhunt_cli_" + std::string(test->test_suite_name()) + "_" + test->name() + "_" +
                std::to_string(::getpid()));
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
    }
    ~CliSandbox() { std::filesystem::remove_all(mDir); }

    std::string operator/(const std::string& aName) const { return (mDir / aName).string(); }
    std::string Data() const { return *this / "data"; }
    std::string SaveFile() const { return Data() + "/Save/GameData.foo"; }
    std::string Write(const std::string& aName, const std::string& aText) const {
        std::ofstream(mDir / aName, std::ios::binary) << aText;
        return *this / aName;
    }

    // The pass key variable for the next runs; nullopt: unset (the key file is used).
    std::optional<std::string> passKey;

    // skyhunt ARGS...; "play" runs get --headless and this sandbox's data folder first.
    CliResult Run(std::vector<std::string> aArgs) const {
        if (!aArgs.empty() && aArgs[0] == "play") aArgs.insert(aArgs.begin() + 1, {"--headless", "--data-dir", Data()});
        aArgs.insert(aArgs.begin(), "skyhunt");
        std::vector<const char*> argv;
        for (const auto& a : aArgs) argv.push_back(a.c_str());
        const Env config("XDG_CONFIG_HOME", *this / "config");
        const Env key("SKYHUNT_SAVE_PASSKEY", passKey);
        CliResult result;
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        result.exit = app::Run(static_cast<int>(argv.size()), argv.data());
        result.err = ::testing::internal::GetCapturedStderr();
        result.out = ::testing::internal::GetCapturedStdout();
        return result;
    }

private:
    // Sets a variable for one run and puts the old value back.
    class Env {
    public:
        Env(const char* aName, const std::optional<std::string>& aValue) : mName(aName) {
            if (const char* old = std::getenv(aName)) mOld = old;
            if (aValue) setenv(aName, aValue->c_str(), 1); else unsetenv(aName);
        }
        ~Env() {
            if (mOld) setenv(mName, mOld->c_str(), 1); else unsetenv(mName);
        }

    private:
        const char* mName;
        std::optional<std::string> mOld;
    };

    std::filesystem::path mDir;
};

}  // namespace testing_support

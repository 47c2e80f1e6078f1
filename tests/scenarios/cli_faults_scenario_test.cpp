// The shipped command line on bad input: options out of range, scripts that
// cannot be a script, a trace that cannot be written, a bad station name.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "tests/support/CliSandbox.h"

namespace {

using testing_support::CliSandbox;

// Looks for a part of the text, so a case may give a whole line or just the word that has to
// appear, such as "FILE".
bool Has(const std::string& aText, const std::string& aPart) { return aText.find(aPart) != std::string::npos; }

TEST(CliFaultsScenario, UsageErrorsExit2WithAShortMessageNamingTheOption) {
    CliSandbox box;
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The three --frames values fail in different ways: -1 lies below the range, the long row of
    // nines does not fit 64 bits, and 1e20 is not written as a whole number. /dev/zero never ends,
    // so a script has to be refused before it is read to its end.
    const Case cases[] = {
        {{"play", "--frames", "-1"}, "error: --frames needs a whole number from 0 to 1000000000\n"},
        {{"play", "--frames", "99999999999999999999999"}, "error: --frames needs a whole number from 0 to 1000000000\n"},
        {{"play", "--frames", "1e20"}, "error: --frames needs a whole number from 0 to 1000000000\n"},
        {{"play", "--bogus"}, "--bogus"},
        {{"play", "--render-driver", "vulkan"}, "--render-driver"},
        {{"save", "restore"}, "FILE"},
        {{"play", "--script", box / "missing.txt"}, "--script"},
        {{"play", "--clock", "9999-12-31T23:59:58"}, "--clock must be from 0001-01-01T00:00:00 to 9998-12-31T23:59:59"},
        {{"play", "--script", "/dev/zero"}, "/dev/zero: cannot be read (not a regular file)"},
    };
    for (const Case& c : cases) {
        const auto run = box.Run(c.args);
        EXPECT_EQ(run.exit, 2) << c.args.back() << ": " << run.err;
        EXPECT_TRUE(Has(run.err, c.message)) << run.err;
        // The limit makes a long dump fail even when the right words are somewhere in it.
        EXPECT_LT(run.err.size(), 300u) << run.err;
    }
    EXPECT_EQ(box.Run({"--help"}).exit, 0);
}

TEST(CliFaultsScenario, ATraceThatCannotBeWrittenFailsTheRun) {
    CliSandbox box;
    // /dev/full opens normally and refuses the data only when it is written out, so a check at
    // opening time would not notice it.
    const auto run = box.Run({"play", "--frames", "5", "--trace", "/dev/full"});
    EXPECT_EQ(run.exit, 2);
    EXPECT_TRUE(Has(run.err, "the trace file /dev/full could not be written")) << run.err;
}

TEST(CliFaultsScenario, AScriptErrorShowsRawBytesEscaped) {
    CliSandbox box;
    // The three bytes are the UTF-8 byte order mark. They stick to the first word, so the command
    // read is not "wait"; the expected text holds literal backslashes.
    const auto run = box.Run({"play", "--script", box.Write("s.txt", "\xEF\xBB\xBFwait 1\n")});
    EXPECT_EQ(run.exit, 2);
    EXPECT_TRUE(Has(run.err, "unknown command '\\xEF\\xBB\\xBFwait'")) << run.err;
}

TEST(CliFaultsScenario, ABadStationFailsAndLeavesTheOpenSkyAsItIs) {
    CliSandbox box;
    // Names on both sides of station1 to station9, an unknown word, and a valid name in the wrong
    // case.
    for (const char* bad : {"bogus", "station0", "station10", "STATION3"}) {
        const std::string script = box.Write("s.txt", std::string("wait 2.5\nsky station3\nsky ") + bad +
                                                          "\naim Hare 0.2\nquit\n");
        const auto run = box.Run({"play", "--script", script, "--trace", box / "t.jsonl"});
        // A failed script line gives 1, while the usage errors above give 2.
        EXPECT_EQ(run.exit, 1) << bad;
        std::vector<std::pair<int, bool>> results;
        std::ifstream in(box / "t.jsonl");
        for (std::string line; std::getline(in, line);) {
            const auto record = nlohmann::json::parse(line);
            // The record is const, so its keys must exist when they are read: "kind" in every
            // trace line, "line" and "ok" in script records.
            if (record["kind"] == "script") results.emplace_back(record["line"], record["ok"]);
        }
        // Only the bad line fails; the sky of station 3 is still there to aim at.
        EXPECT_EQ(results, (std::vector<std::pair<int, bool>>{{1, true}, {2, true}, {3, false}, {4, true}, {5, true}}))
            << bad;
    }
}

}  // namespace

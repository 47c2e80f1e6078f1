// The random-play commands through the shipped binary: `tap any N` reaches a
// widget that is on screen, whatever N; `drag` checks what it is given.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "tests/support/HeadlessRun.h"

namespace {

using nlohmann::json;

TEST(RandomInputCommands, TapAnyPicksAmongTheWidgetsOnScreenByItsNumber) {
    // Which widgets the main menu offers, in dump order.
    testsupport::HeadlessRun look;
    ASSERT_EQ(look.Play({}, "wait 4\nexpect screen MainMenu\nui dump " + look.Path("ui.json") + "\n"), 0);
    std::ifstream in(look.Path("ui.json"));
    const json dump = json::parse(in);
    std::vector<std::string> widgets;
    for (const json& screen : dump["screens"])
        for (const json& object : screen["objects"])
            if (object.value("interactable", false) && object["active"] == true) widgets.push_back(object["path"]);
    ASSERT_FALSE(widgets.empty()) << dump.dump();

    // Any number reaches one of them: a widget's click sound plays in the frame of each tap.
    const std::size_t picks[] = {0, widgets.size() - 1, 5 * widgets.size() + 1, std::size_t{1} << 40};
    std::string script = "wait 4\n";
    for (const std::size_t pick : picks) script += "tap any " + std::to_string(pick) + "\nwait 1\n";
    testsupport::HeadlessRun run;
    EXPECT_EQ(run.Play({}, script), 0);
    EXPECT_TRUE(run.FailedCommands().empty()) << run.FailedCommands().front();
    std::map<int, int> tapFrames;  // script line -> frame
    std::set<int> clickFrames;
    for (const json& record : run.Trace()) {
        if (record["kind"] == "script" && record["message"].get<std::string>().rfind("tap any", 0) == 0)
            tapFrames[record["line"]] = record["frame"];
        if (record["kind"] == "audio" && record.contains("sound") &&
            record["sound"].get<std::string>().rfind("sfx_ui_", 0) == 0)
            clickFrames.insert(record["frame"].get<int>());
    }
    ASSERT_EQ(tapFrames.size(), std::size(picks));
    for (const auto& [line, frame] : tapFrames) EXPECT_TRUE(clickFrames.count(frame)) << "script line " << line;
}

TEST(RandomInputCommands, NothingToTapAndDragsPassWrongNumbersFail) {
    struct Case {
        const char* command;
        const char* message;  // empty: it passes
    };
    const Case cases[] = {
        {"tap any 7", ""},  // at the start nothing is on screen yet
        {"drag 0.5 0.9 0.5 0.1", ""},
        {"drag 0 0 1 1 0", ""},
        {"tap any -1", "tap any needs a whole number"},
        {"tap any two", "tap any needs a whole number"},
        {"drag 0 0 1.5 1", "positions from 0 to 1"},
        {"drag 0 0 1 1 nan", "seconds from 0 to 60"},
        {"drag 0 0 1 1 99", "seconds from 0 to 60"},
    };
    // One run: a failed command does not stop the script.
    std::string script;
    std::vector<std::pair<std::string, std::string>> expected;  // line, message
    int line = 0;
    for (const Case& c : cases) {
        script += std::string(c.command) + "\nwait 0.5\n";
        line += 2;
        if (*c.message != '\0') expected.emplace_back(std::to_string(line - 1) + ": ", c.message);
    }
    testsupport::HeadlessRun run;
    EXPECT_EQ(run.Play({}, script), 1);
    const auto failed = run.FailedCommands();
    ASSERT_EQ(failed.size(), expected.size());
    for (std::size_t i = 0; i < failed.size(); ++i) {
        EXPECT_EQ(failed[i].rfind(expected[i].first, 0), 0u) << failed[i];
        EXPECT_NE(failed[i].find(expected[i].second), std::string::npos) << failed[i];
    }
}

}  // namespace

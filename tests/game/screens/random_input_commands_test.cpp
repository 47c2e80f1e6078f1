// The random-play commands through the shipped binary: `tap any N` reaches a
// widget that is on screen, whatever N; `drag` checks what it is given.
#include <gtest/gtest.h>

#include <fstream>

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

    // Any number reaches one of them: a widget's click sound plays in the frame of the tap.
    for (const std::size_t pick : {std::size_t{0}, widgets.size() - 1, 5 * widgets.size() + 1, std::size_t{1} << 40}) {
        testsupport::HeadlessRun run;
        EXPECT_EQ(run.Play({}, "wait 4\ntap any " + std::to_string(pick) + "\nwait 1\n"), 0);
        EXPECT_TRUE(run.FailedCommands().empty()) << run.FailedCommands().front();
        int tapFrame = -1;
        bool clicked = false;
        for (const json& record : run.Trace()) {
            if (record["kind"] == "script" && record["line"] == 2) tapFrame = record["frame"];
            if (record["kind"] == "audio" && record.contains("sound") && record["frame"] == tapFrame &&
                record["sound"].get<std::string>().rfind("sfx_ui_", 0) == 0)
                clicked = true;
        }
        EXPECT_TRUE(clicked) << "tap any " << pick;
    }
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
    for (const Case& c : cases) {
        testsupport::HeadlessRun run;
        const int exit = run.Play({}, std::string(c.command) + "\nwait 1\n");
        const auto failed = run.FailedCommands();
        if (*c.message == '\0') {
            EXPECT_EQ(exit, 0) << c.command;
            EXPECT_TRUE(failed.empty()) << c.command << ": " << failed.front();
        } else {
            EXPECT_EQ(exit, 1) << c.command;
            ASSERT_EQ(failed.size(), 1u) << c.command;
            EXPECT_NE(failed[0].find(c.message), std::string::npos) << failed[0];
        }
    }
}

}  // namespace

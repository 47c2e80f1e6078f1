// The UI automation commands through the shipped binary, on the main menu.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/HeadlessRun.h"

namespace {

using nlohmann::json;

// Put before each script. The expect line makes a run that never reaches the menu fail here,
// instead of in the command under test.
const char* const TO_MAIN_MENU = "wait 4\nexpect screen MainMenu\n";

// The dump is the last command, so the file holds the state that the two expect commands have just
// passed on.
TEST(UiAutomation, ExpectCommandsPassOnWhatTheScreenShows) {
    testsupport::HeadlessRun run;
    const int exit = run.Play({}, std::string(TO_MAIN_MENU) +
                                      "expect text MainMenu/Panel/Title Sky Hunt\n"
                                      "expect active MainMenu/Panel yes\n"
                                      "ui dump " + run.Path("ui.json") + "\n");
    EXPECT_EQ(exit, 0);
    // The call to front() is evaluated only when the check fails, and then the list has an entry.
    EXPECT_TRUE(run.FailedCommands().empty()) << run.FailedCommands().front();

    std::ifstream in(run.Path("ui.json"));
    const json dump = json::parse(in);
    // Points into dump, so it is valid only as long as dump lives and is not changed.
    const json* menu = nullptr;
    for (const json& screen : dump["screens"])
        if (screen["id"] == "MainMenu") menu = &screen;
    ASSERT_NE(menu, nullptr) << dump.dump();
    const json& objects = (*menu)["objects"];
    // Stops the test before the fixed indices 0 to 2 below could run past the end.
    ASSERT_GE(objects.size(), 3u);
    // Hierarchy order: the screen's root first, each parent before its children.
    EXPECT_EQ(objects[0]["path"], "MainMenu");
    EXPECT_EQ(objects[1]["path"], "MainMenu/Panel");
    EXPECT_EQ(objects[2]["path"], "MainMenu/Panel/Title");
    EXPECT_EQ(objects[2]["text"], "Sky Hunt");
    EXPECT_EQ(objects[2]["active"], true);
    EXPECT_EQ(objects[2]["rect"].size(), 4u);
}

TEST(UiAutomation, ExpectCommandsFailWithWhatTheySaw) {
    struct Case {
        const char* command;
        const char* message;
    };
    // The first five get past the screen lookup and fail on the text, the state, the yes-or-no
    // word, the kind of object or a missing object; the last two fail on the screen. Everything
    // after the path is the expected text, so "Welcome back" needs no quotes.
    const Case cases[] = {
        {"expect text MainMenu/Panel/Title Welcome back", "reads \"Sky Hunt\", not \"Welcome back\""},
        {"expect active MainMenu/Panel no", "MainMenu/Panel is active"},
        {"expect active MainMenu/Panel maybe", "say yes or no"},
        {"expect interactable MainMenu/Panel/Title yes", "is not a widget"},
        {"expect text MainMenu/Nothing x", "no object MainMenu/Nothing"},
        {"expect text QuitPopUp/Panel x", "screen QuitPopUp is not live"},
        {"expect text Nowhere/Panel x", "'Nowhere' is not a screen"},
    };
    for (const Case& c : cases) {
        // A new run for each case, as the exit code and the failure list cover a whole run.
        testsupport::HeadlessRun run;
        EXPECT_EQ(run.Play({}, std::string(TO_MAIN_MENU) + c.command + "\n"), 1) << c.command;
        const auto failed = run.FailedCommands();
        // Exactly one failure also shows that the lines leading to the menu passed.
        ASSERT_EQ(failed.size(), 1u) << c.command;
        EXPECT_NE(failed[0].find(c.message), std::string::npos) << failed[0];
    }
}

}  // namespace

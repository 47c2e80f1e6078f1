// The desk's screen, headless: a snowflake code made by the game itself is
// read off the camera, judged once however long it is held in view, refused
// when shown again later, and undone by the undo key.
#include <gtest/gtest.h>

#include "tests/support/CliSandbox.h"

namespace {

// The game's own snowflake screen for the Bear at 18:00, as a screenshot.
std::string GameSnowflakeScreenshot(const testing_support::CliSandbox& aSandbox) {
    const std::string script =
        "clock 2026-12-20T18:00:00\n"
        "wait 4\n"
        "hide TutoPopup\n"
        "wait 1\n"
        "show GenerateQRCode 1\n"
        "wait 1.5\n"
        "tap GenerateQRCode/Panel/Content/QRCodeSnowFlake/SnowFlakeBtn\n"
        "wait 1\n"
        "screenshot bear.png\n";
    const auto run = aSandbox.Run({"play", "--screenshot-dir", aSandbox / "", "--script",
                                   aSandbox.Write("snowflake.txt", script)});
    EXPECT_EQ(run.exit, 0) << run.err;
    return aSandbox / "bear.png";
}

TEST(DeskWindow, ACodeHeldInViewIsJudgedOnceShownAgainRefusedAndUndone) {
    testing_support::CliSandbox sandbox;
    const std::string bear = GameSnowflakeScreenshot(sandbox);
    const std::string script =
        "wait 3\n"  // held in view for three seconds: one verdict
        "expect desk accepted\n"
        "screenshot accepted.png\n"
        "camera off\n"
        "wait 6\n"
        "camera image " + bear + "\n"
        "wait 0.5\n"
        "expect desk refused already-redeemed\n"
        "undo\n"
        "expect desk undone\n"
        "undo\n"
        "expect desk nothing-to-undo\n"
        "camera qr Bear:1\n"
        "expect desk refused too-old\n"
        "camera qr not a code\n"
        "expect desk refused malformed\n";
    const std::string ledger = sandbox / "ledger.sqlite";
    const auto run = sandbox.Run({"desk", "--headless", "--camera", bear, "--clock", "2026-12-20T18:00:30", "--ledger",
                                  ledger, "--desk", "front", "--lang", "en", "--screenshot-dir", sandbox / "",
                                  "--script", sandbox.Write("desk.txt", script)});
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_TRUE(std::filesystem::file_size(sandbox / "accepted.png") > 0);
    const auto report = sandbox.Run({"desk", "report", "--csv", "--ledger", ledger});
    EXPECT_EQ(report.out,
              "section,key,count\n"
              "refusal,already-redeemed,1\nrefusal,malformed,1\nrefusal,too-old,1\n"
              "undone,,1\n");
}

}  // namespace

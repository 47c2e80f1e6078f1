// A snowflake code made from the collection, through the shipped binary: a
// find, the collection menu on a look down, the found box's snowflake screen,
// the code on a screenshot read by our decoder and by ZBar as exactly the text
// whose ticks the save holds, the countdown, the melt, the timeout popup and
// back to the main menu.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/media/PictureFile.h"
#include "engine/media/QrReader.h"
#include "game/camera/Venue.h"
#include "tests/support/CliSandbox.h"
#include "tests/support/CraftedSave.h"

namespace {

using nlohmann::json;

std::vector<json> ReadTrace(const std::string& aPath) {
    std::vector<json> records;
    std::ifstream in(aPath);
    for (std::string line; std::getline(in, line);) records.push_back(json::parse(line));
    return records;
}

// What zbarimg reads in the picture, one "QR-Code:TEXT" line a code; "" when it cannot run.
std::string ZbarRead(const std::string& aPicture) {
    const std::string command = "zbarimg --quiet '" + aPicture + "' 2>/dev/null";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    ::pclose(pipe);
    return out;
}

TEST(SnowflakeScenario, ACodeFromTheCollectionScansAsItsSavedTicksThenMeltsBackToTheMenu) {
    testing_support::CliSandbox sandbox;
    testsupport::CraftSave(sandbox, testsupport::TutorialDone);  // no first-launch tutorial over the scan
    const std::string venue = game::LoadVenue(SKYHUNT_SOURCE_CONTENT).address;
    const std::string content = "HUDCollectionMenu/Panel/CollectionMenu/Viewport/Content/";
    const std::string script =
        "clock 2026-12-20T18:00:00\n"
        "wait 4\n"
        "expect screen MainMenu\n"
        "show DadIvuvQRCode\n"
        "wait 1\n"
        "camera qr " + venue + "?station3\n"
        "wait 4\n"
        "expect screen HUDCollectionMenu\n"
        "aim Hare 0.3\n"
        "wait 2.5\n"
        "look -60 0 0.3\n"
        "wait 1.5\n"
        "expect event OnCollectionMenuOpened\n"
        "expect interactable " + content + "Hare yes\n"
        "expect active " + content + "Hare/NewNotification yes\n"
        "expect interactable " + content + "Moose no\n"
        "tap " + content + "Hare\n"
        "wait 1.5\n"
        "expect screen GenerateQRCode\n"
        "expect active GenerateQRCode/Panel/AnimalImage yes\n"
        "tap GenerateQRCode/Panel/Content/QRCodeSnowFlake/SnowFlakeBtn\n"
        "wait 1\n"
        "expect event OnQRCodeGenerated\n"
        "expect active GenerateQRCode/Panel/AnimalImage no\n"
        "screenshot code.png\n"
        "wait 12\n"
        "expect screen QRCodeTimeoutPopUp\n"
        "wait 3\n"
        "expect screen MainMenu\n";
    const std::string trace = sandbox / "trace.jsonl";
    const auto run = sandbox.Run({"play", "--trace", trace, "--screenshot-dir", sandbox / "", "--script",
                                  sandbox.Write("script.txt", script)});
    EXPECT_EQ(run.exit, 0) << run.err;
    const auto records = ReadTrace(trace);
    for (const json& r : records)
        if (r.value("kind", "") == "script") {
            EXPECT_TRUE(r.value("ok", false)) << r.dump();
        }

    // The save holds the code's ticks and the cooldown.
    const auto dump = sandbox.Run({"save", "dump", "--data-dir", sandbox.Data()});
    ASSERT_EQ(dump.exit, 0) << dump.err;
    const json hare = json::parse(dump.out)["userSave"]["collectables"]["10"];
    EXPECT_TRUE(hare["isInCooldown"].get<bool>());
    const std::string expected = "Hare:" + std::to_string(hare["generateTime"].get<long long>());
    EXPECT_EQ(expected.size(), std::string("Hare:").size() + 18);

    // Both readers see exactly that text on the screen.
    std::string error;
    const auto picture = eng::LoadPicture(sandbox / "code.png", error);
    ASSERT_TRUE(picture) << error;
    const auto found = eng::ReadQrCodes(*picture);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].text, expected);
    EXPECT_EQ(ZbarRead(sandbox / "code.png"), "QR-Code:" + expected + "\n")
        << "zbarimg (zbar-tools, installed by scripts/setup) must read the code";

    // Twelve countdown ticks, one a second, then the popup and its close.
    std::vector<double> ticks;
    std::vector<std::string> events;
    for (const json& r : records) {
        if (r.value("kind", "") == "audio" && r.value("event", "") == "Play_sfx_qrCodeScreen_04_countdown")
            ticks.push_back(r["time"].get<double>());
        if (r.value("kind", "") == "event") events.push_back(r.value("name", ""));
    }
    ASSERT_EQ(ticks.size(), 12u);
    for (std::size_t i = 1; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i] - ticks[i - 1], 1.0, 0.05);
    for (const char* name : {"OnQRCodeGenerated", "OnQSnowFlakeAnimFinished", "OnTimeoutPopUpClose"})
        EXPECT_NE(std::find(events.begin(), events.end(), name), events.end()) << name;
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/media/PictureFile.h"
#include "engine/media/Bitmap.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HeadlessRun.h"

namespace {

float Luma(const std::uint8_t* aPixel) { return 0.299f * aPixel[0] + 0.587f * aPixel[1] + 0.114f * aPixel[2]; }

// The spread of brightness inside a rectangle: ink on a background shows as a wide spread.
float BrightnessSpread(const eng::Bitmap& aImage, const nlohmann::json& aRect) {
    const int x0 = std::max(0, static_cast<int>(aRect[0].get<float>()));
    const int y0 = std::max(0, static_cast<int>(aRect[1].get<float>()));
    const int x1 = std::min(aImage.width, static_cast<int>(aRect[0].get<float>() + aRect[2].get<float>()));
    const int y1 = std::min(aImage.height, static_cast<int>(aRect[1].get<float>() + aRect[3].get<float>()));
    float lo = 255, hi = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) lo = std::min(lo, Luma(aImage.At(x, y))), hi = std::max(hi, Luma(aImage.At(x, y)));
    return hi - lo;
}

// The share of pixels that differ from the picture's most common colour.
float ShareOffDominant(const eng::Bitmap& aImage) {
    std::map<std::uint32_t, int> counts;
    for (int y = 0; y < aImage.height; y += 4)
        for (int x = 0; x < aImage.width; x += 4) {
            const std::uint8_t* p = aImage.At(x, y);
            ++counts[(p[0] << 16) | (p[1] << 8) | p[2]];
        }
    int total = 0, most = 0;
    for (const auto& [colour, n] : counts) total += n, most = std::max(most, n);
    return total ? 1.0f - static_cast<float>(most) / static_cast<float>(total) : 0;
}

// The title and the main menu at the reference size: pictures of the full
// canvas, not blank, every live label readable (its box holds contrasting
// ink), and the two screens look different. Written to the build's
// screenshots folder for people to look at.
TEST(ScreensScreenshot, TitleAndMainMenuAreDrawnWithReadableLabels) {
    testsupport::HeadlessRun run;
    const std::filesystem::path folder = std::filesystem::path(SKYHUNT_SCREENSHOT_DIR) / "screens";
    ASSERT_EQ(run.Play({"--screenshot-dir", folder.string()},
                       "wait 0.5\nscreenshot TitleLoading.png\nui dump " + run.Path("title.json") +
                           "\nwait 3\nexpect screen MainMenu\nhide TutoPopup\nwait 1\nscreenshot MainMenu.png\nui dump " + run.Path("menu.json") +
                           "\nquit\n"),
              0);
    EXPECT_TRUE(run.FailedCommands().empty());
    std::map<std::string, eng::Bitmap> pictures;
    for (const auto& [name, dump] : {std::pair<std::string, std::string>{"TitleLoading", "title.json"}, {"MainMenu", "menu.json"}}) {
        std::string error;
        const auto picture = eng::LoadPicture((folder / (name + ".png")).string(), error);
        ASSERT_TRUE(picture) << error;
        EXPECT_EQ(picture->width, 1080);
        EXPECT_EQ(picture->height, 1920);
        EXPECT_GT(ShareOffDominant(*picture), 0.002f) << name << " is one flat colour";
        std::ifstream in(run.Path(dump));
        const nlohmann::json screens = nlohmann::json::parse(in);
        int labels = 0;
        for (const auto& screen : screens["screens"])
            for (const auto& object : screen["objects"]) {
                if (!object.value("active", false) || !object.contains("text") || !object.contains("rect")) continue;
                if (object["text"].get<std::string>().empty()) continue;
                ++labels;
                EXPECT_GT(BrightnessSpread(*picture, object["rect"]), 60.0f) << name << ": " << object["path"] << " has no readable ink";
            }
        EXPECT_GT(labels, 0) << name;
        pictures[name] = *picture;
    }
    EXPECT_NE(pictures["TitleLoading"].pixels, pictures["MainMenu"].pixels);
}

}  // namespace

namespace {

// Every shipped screen shown in turn over the main menu, pictured at the
// reference size into the build's screenshots folder for people to look at:
// each is drawn (the picture changes when it opens) and none stops the run.
// The main menu after the demo's hunt (finds, the collection, the contest's
// reminder) is drawn as it was before it: its whole background at the bottom
// of the screen, nothing left over from the screens shown between.
TEST(ScreensScreenshot, TheMainMenuAfterAHuntIsDrawnAsBefore) {
    std::ifstream file(std::filesystem::path(SKYHUNT_SOURCE_CONTENT) / ".." / "demo" / "screens.txt");
    ASSERT_TRUE(file.good());
    std::string script((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string firstMenu = "screenshot 03-contest-first-access.png\nback\nwait 1\n";
    const auto at = script.find(firstMenu);
    ASSERT_NE(at, std::string::npos) << "the demo no longer closes the contest's first popup this way";
    script.insert(at + firstMenu.size(), "screenshot before.png\n");
    // The shipped binary as a process of its own: its heap is set up as the program's own.
    testsupport::HeadlessRun run;
    const std::filesystem::path folder = std::filesystem::path(SKYHUNT_SCREENSHOT_DIR) / "menu-after-hunt";
    std::filesystem::remove_all(folder);
    const testsupport::ChildResult result = testsupport::RunChild(
        {"play", "--headless", "--data-dir", run.Path("data"), "--script", run.Sandbox().Write("demo.txt", script),
         "--screenshot-dir", folder.string()},
        {{"XDG_CONFIG_HOME", run.Path("config")}}, run.Path("demo"), 120);
    ASSERT_EQ(result.exit, 0);
    std::string error;
    const auto before = eng::LoadPicture((folder / "before.png").string(), error);
    ASSERT_TRUE(before) << error;
    const auto after = eng::LoadPicture((folder / "13-main-menu-after.png").string(), error);
    ASSERT_TRUE(after) << error;
    ASSERT_EQ(before->pixels.size(), after->pixels.size());
    // The bottom tenth (the backdrop's lit blue hills and the settings button) is there, and does
    // not change with the finds. Left undrawn, old frames show through it, dark (blue about 20).
    std::size_t far = 0, compared = 0;
    double blueBefore = 0, blueAfter = 0;
    for (int y = before->height * 9 / 10; y < before->height; ++y)
        for (int x = 0; x < before->width; ++x, ++compared) {
            for (int c = 0; c < 3; ++c) far += std::abs(before->At(x, y)[c] - after->At(x, y)[c]) > 48;
            blueBefore += before->At(x, y)[2];
            blueAfter += after->At(x, y)[2];
        }
    EXPECT_GT(blueBefore / static_cast<double>(compared), 80) << "the menu's backdrop is not drawn before the hunt";
    EXPECT_GT(blueAfter / static_cast<double>(compared), 80) << "the menu's backdrop is not drawn after the hunt";
    EXPECT_LT(static_cast<double>(far) / static_cast<double>(compared), 0.03);
}

TEST(ScreensScreenshot, EveryScreenIsDrawnWhenShown) {
    // Screens with the parameter they open with, where they need one.
    const std::vector<std::pair<std::string, std::string>> screens{
        {"BigContestBriefPopUp", ""},  {"BigContestCompletedPopUp", ""}, {"BigContestRulesPopUp", ""},
        {"ContestFirstAccess", ""},    {"ContestReminder", ""},          {"DadIvuvQRCode", ""},
        {"GenerateQRCode", ""},        {"HUDCollectionMenu", ""},        {"IncreaseYourChances", ""},
        {"InvalidQRCodePopUp", ""},    {"QRCodeTimeoutPopUp", ""},       {"QuitPopUp", ""},
        {"SmallContestBriefPopUp", ""}, {"TransitionLoading", ""},       {"TutoPopup", "1"},
    };
    testsupport::HeadlessRun run;
    const std::filesystem::path folder = std::filesystem::path(SKYHUNT_SCREENSHOT_DIR) / "screens";
    std::string script = "wait 3.5\nexpect screen MainMenu\nscreenshot " + run.Path("menu.png") + "\n";
    for (const auto& [screen, parameter] : screens)
        script += "show " + screen + (parameter.empty() ? "" : " " + parameter) + "\nwait 1.5\nscreenshot " + screen +
                  ".png\nhide " + screen + "\nwait 1\n";
    script += "quit\n";
    ASSERT_EQ(run.Play({"--screenshot-dir", folder.string()}, script), 0);
    EXPECT_TRUE(run.FailedCommands().empty()) << run.FailedCommands().front();
    std::string error;
    const auto menu = eng::LoadPicture(run.Path("menu.png"), error);
    ASSERT_TRUE(menu) << error;
    for (const auto& [screen, parameter] : screens) {
        const auto picture = eng::LoadPicture((folder / (screen + ".png")).string(), error);
        ASSERT_TRUE(picture) << error;
        EXPECT_EQ(picture->width, 1080) << screen;
        EXPECT_NE(picture->pixels, menu->pixels) << screen << " did not change the picture";
    }
}

}  // namespace

// What the hunt's guide and a find's ring draw, read from the binary's
// screenshots: the edge marker where the ui dump places it, the ring bright
// over the part of the reveal done and faint over the rest, the marker clear
// of the HUD, a rare find's burst not hiding the find.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/media/Bitmap.h"
#include "engine/media/PictureFile.h"
#include "tests/support/HeadlessRun.h"

namespace {

// The guide's warm light yellow, unlike the sky's white and blue stars.
bool Warm(const std::uint8_t* aPixel) {
    return aPixel[0] > 215 && aPixel[1] > 190 && aPixel[2] + 30 < aPixel[0];
}

int WarmPixelsIn(const eng::Bitmap& aImage, float aX, float aY, float aHalf) {
    int count = 0;
    for (int y = std::max(0, int(aY - aHalf)); y < std::min(aImage.height, int(aY + aHalf)); ++y)
        for (int x = std::max(0, int(aX - aHalf)); x < std::min(aImage.width, int(aX + aHalf)); ++x)
            count += Warm(aImage.At(x, y));
    return count;
}

// The start of a hunt at station 3: the tutorial put away, the scan screen
// shown, station 3's code before the camera (the hunt opens a few seconds later).
const std::string STATION3_SCANNED =
    "wait 4\nhide TutoPopup\nwait 1\nshow DadIvuvQRCode\nwait 1\ncamera qr https://nightsky.example/hunt?station3\n";
// The same reached as a player does: the tutorial read through, the contest's
// first popup closed, the menu's scan button tapped with the code before the camera.
const std::string STATION3_SCANNED_BY_TAPS =
    "wait 3.5\ntap TutoPopup/Panel/BtnNext\nwait 0.5\ntap TutoPopup/Panel/BtnNext\nwait 0.5\n"
    "tap TutoPopup/Panel/BtnBack\nwait 1.5\nback\nwait 1\n"
    "camera qr https://nightsky.example/hunt?station3\ntap MainMenu/Panel/BtnDadIvuvQRCode\n";

nlohmann::json ObjectIn(const std::string& aDumpFile, const std::string& aPath) {
    std::ifstream in(aDumpFile);
    const nlohmann::json dump = nlohmann::json::parse(in);
    for (const auto& screen : dump["screens"])
        for (const auto& object : screen["objects"])
            if (object.value("path", "") == aPath) return object;
    return {};
}

TEST(HuntGuidancePixels, TheMarkerAndTheRingAreDrawnWhereTheyBelong) {
    testsupport::HeadlessRun run;
    const std::filesystem::path folder = std::filesystem::path(SKYHUNT_SCREENSHOT_DIR) / "guidance";
    ASSERT_EQ(run.Play({"--clock", "2026-12-20T18:00:00", "--screenshot-dir", folder.string()},
                       STATION3_SCANNED +
                       "wait 5\n"
                       "look 10 180 0.3\nwait 1\nscreenshot away.png\nui dump " + run.Path("away.json") + "\n"
                       "aim Hare 0.3\nwait 1.3\nscreenshot dwell.png\nquit\n"),
              0);
    EXPECT_TRUE(run.FailedCommands().empty());
    std::string error;

    // Canvas and screen are both 1080 wide here: the dump's rect is in pixels.
    const auto away = eng::LoadPicture((folder / "away.png").string(), error);
    ASSERT_TRUE(away) << error;
    const nlohmann::json marker = ObjectIn(run.Path("away.json"), "DadIvuvAR/TouchEffects/Guide/Marker");
    ASSERT_TRUE(marker.value("active", false));
    const float x = marker["rect"][0].get<float>() + marker["rect"][2].get<float>() / 2;
    const float y = marker["rect"][1].get<float>() + marker["rect"][3].get<float>() / 2;
    EXPECT_GT(WarmPixelsIn(*away, x, y, 80), 150) << "no marker at " << x << "," << y;
    EXPECT_LT(WarmPixelsIn(*away, away->width - x, y, 80), 20) << "the far side shows a marker too";

    // 1.3 s into a 2-s reveal: the ring is done from the top round past the bottom.
    const auto dwell = eng::LoadPicture((folder / "dwell.png").string(), error);
    ASSERT_TRUE(dwell) << error;
    const float radius = 0.15f * std::min(dwell->width, dwell->height);
    const auto onRing = [&](float aTurn) {
        const float angle = aTurn * 2 * 3.14159265f;
        return WarmPixelsIn(*dwell, dwell->width / 2.0f + radius * std::sin(angle),
                            dwell->height / 2.0f - radius * std::cos(angle), 6);
    };
    for (const float done : {0.1f, 0.25f, 0.5f, 0.6f}) EXPECT_GT(onRing(done), 8) << "turn " << done;
    for (const float toDo : {0.75f, 0.9f}) EXPECT_EQ(onRing(toDo), 0) << "turn " << toDo;
}

// The marker keeps to the open sky: below the top bar and the hunt's message
// while it shows, above the back, help and collection buttons.
TEST(HuntGuidancePixels, TheMarkerKeepsClearOfThePanelsAndButtons) {
    testsupport::HeadlessRun run;
    ASSERT_EQ(run.Play({"--clock", "2026-12-20T18:00:00"},
                       STATION3_SCANNED +
                       "wait 4.6\n"
                       "look 30 135 0.5\nwait 1.5\nui dump " + run.Path("up.json") + "\n"
                       "look 60 250 0.5\nwait 1.5\nui dump " + run.Path("down.json") + "\nquit\n"),
              0);
    EXPECT_TRUE(run.FailedCommands().empty());
    const auto bottomOf = [](const nlohmann::json& aObject) {
        return aObject["rect"][1].get<float>() + aObject["rect"][3].get<float>();
    };
    const auto centreY = [](const nlohmann::json& aObject) {
        return aObject["rect"][1].get<float>() + aObject["rect"][3].get<float>() / 2;
    };
    // The arrowhead reaches this far past the marker's centre (canvas and screen both 1080 wide).
    constexpr float ARROW_REACH = 80;

    const nlohmann::json up = ObjectIn(run.Path("up.json"), "DadIvuvAR/TouchEffects/Guide/Marker");
    ASSERT_TRUE(up.value("active", false));
    const nlohmann::json message = ObjectIn(run.Path("up.json"), "DadIvuvAR/Panel/MessagePanel");
    const nlohmann::json topBar = ObjectIn(run.Path("up.json"), "HUDCollectionMenu/Panel/TopBar");
    EXPECT_GT(centreY(up) - ARROW_REACH, bottomOf(message)) << "the marker pointing up lies under the message";
    EXPECT_GT(centreY(up) - ARROW_REACH, bottomOf(topBar));

    const nlohmann::json down = ObjectIn(run.Path("down.json"), "DadIvuvAR/TouchEffects/Guide/Marker");
    ASSERT_TRUE(down.value("active", false));
    for (const char* button : {"DadIvuvAR/Panel/BtnBack", "DadIvuvAR/Panel/BtnHelp", "HUDCollectionMenu/Panel/BtnOpenMenu"}) {
        const nlohmann::json b = ObjectIn(run.Path("down.json"), button);
        EXPECT_LT(centreY(down) + ARROW_REACH, b["rect"][1].get<float>()) << "the marker pointing down lies over " << button;
    }
}

// The Owl's extra gold and white burst celebrates without hiding the find: a
// fifth of a second after it, the centre of the frame is not blown out white.
TEST(HuntGuidancePixels, ARareFindsBurstLeavesTheFindSeen) {
    testsupport::HeadlessRun run;
    const std::filesystem::path folder = std::filesystem::path(SKYHUNT_SCREENSHOT_DIR) / "rare-burst";
    ASSERT_EQ(run.Play({"--clock", "2026-12-20T18:00:00", "--screenshot-dir", folder.string()},
                       STATION3_SCANNED_BY_TAPS +
                       "wait 4.6\n"
                       "expect screen HUDCollectionMenu\naim Owl 0.3\nwait 2.2\nscreenshot owl.png\nquit\n"),
              0);
    EXPECT_TRUE(run.FailedCommands().empty());
    std::string error;
    const auto owl = eng::LoadPicture((folder / "owl.png").string(), error);
    ASSERT_TRUE(owl) << error;
    int white = 0, all = 0;
    const int half = owl->width / 6;
    for (int y = owl->height / 2 - half; y < owl->height / 2 + half; ++y)
        for (int x = owl->width / 2 - half; x < owl->width / 2 + half; ++x, ++all) {
            const std::uint8_t* p = owl->At(x, y);
            white += p[0] > 245 && p[1] > 245 && p[2] > 245;
        }
    EXPECT_LT(white * 100, all * 30) << white << " of " << all << " pixels at the centre are white";
}

// A venue with "guidance": false hunts without marker or hint; the finds are the same.
TEST(HuntGuidancePixels, AVenueTurnsGuidanceOff) {
    testsupport::HeadlessRun run;
    const std::filesystem::path content = run.Path("content");
    std::filesystem::copy(SKYHUNT_SOURCE_CONTENT, content, std::filesystem::copy_options::recursive);
    nlohmann::json venue;
    std::ifstream(content / "venue.json") >> venue;
    venue["guidance"] = false;
    std::ofstream(content / "venue.json", std::ios::trunc) << venue.dump();
    ASSERT_EQ(run.Play({"--clock", "2026-12-20T18:00:00", "--content", content.string()},
                       STATION3_SCANNED +
                       "wait 5\n"
                       "look 10 180 0.3\nwait 25\nui dump " + run.Path("off.json") + "\n"
                       "aim Hare 0.3\nwait 2.5\nexpect text HUDCollectionMenu/Panel/TopBar/CollectionCounter 1/21\nquit\n"),
              0);
    EXPECT_TRUE(run.FailedCommands().empty());
    EXPECT_FALSE(ObjectIn(run.Path("off.json"), "DadIvuvAR/TouchEffects/Guide/Marker").value("active", true));
    EXPECT_FALSE(ObjectIn(run.Path("off.json"), "DadIvuvAR/TouchEffects/Guide/Hint").value("active", true));
}

}  // namespace

// The hunt's own music, heard through the headless game's WAV output: the
// menus' loop gives way to the hunt's as a hunt opens and comes back as it
// closes, with no silence between them, at a level like the menus' and with
// no sample near full scale; a second hunt carries on the loop of the first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/camera/Venue.h"
#include "game/hunt/DadIvuvARScreen.h"
#include "tests/support/CraftedSave.h"
#include "tests/support/HeadlessRun.h"
#include "tests/support/WavReader.h"

namespace {

using nlohmann::json;

std::string Hunt(const std::string& aVenue, int aSeconds) {
    return "tap MainMenu/Panel/BtnDadIvuvQRCode\nwait 1\nexpect screen DadIvuvQRCode\n"
           "camera qr " + aVenue + "?station3\nwait 4\nexpect screen DadIvuvAR\ncamera off\n"
           "expect sound " + std::string(game::DadIvuvARScreen::HUNT_MUSIC) + "\n"
           "wait " + std::to_string(aSeconds) + "\nback\nwait 2\nexpect screen MainMenu\n";
}

// The times of aScreen's shows or hides, in seconds.
std::vector<double> Times(const std::vector<json>& aTrace, const char* aScreen, const char* aOp) {
    std::vector<double> out;
    for (const json& r : aTrace)
        if (r.value("kind", "") == "screen" && r.value("id", "") == aScreen && r.value("op", "") == aOp)
            out.push_back(r["time"].get<double>());
    return out;
}

TEST(HuntMusicScenario, TheHuntHasItsOwnLoopCrossFadedWithTheMenus) {
    testsupport::HeadlessRun run;
    testsupport::CraftSave(run, testsupport::TutorialDone);
    const std::string venue = game::LoadVenue(SKYHUNT_SOURCE_CONTENT).address;
    const std::string script = "clock 2026-12-20T18:00:00\nwait 12\nexpect screen MainMenu\n" + Hunt(venue, 25) +
                               "wait 12\n" + Hunt(venue, 5) + "quit\n";
    ASSERT_EQ(run.Play({"--audio-out", run.Path("out.wav")}, script), 0);
    const auto failed = run.FailedCommands();
    EXPECT_TRUE(failed.empty()) << failed.front();
    const auto trace = run.Trace();
    const testing_support::Wav wav = testing_support::ReadWav(run.Path("out.wav"));

    // Started once, by the first hunt; the second carries it on.
    int started = 0;
    for (const json& r : trace)
        if (r.value("kind", "") == "audio" && r.value("sound", "") == game::DadIvuvARScreen::HUNT_MUSIC) ++started;
    EXPECT_EQ(started, 1);

    const auto opened = Times(trace, "DadIvuvAR", "show");
    const auto closed = Times(trace, "DadIvuvAR", "hide");
    ASSERT_EQ(opened.size(), 2u);
    ASSERT_EQ(closed.size(), 2u);
    const double fade = game::DadIvuvARScreen::MUSIC_CROSS_FADE_SECONDS;
    const double menu = wav.RmsDb(4.0, 11.0);  // the menu's loop alone
    const double hunt = wav.RmsDb(opened[0] + fade + 1.0, closed[0] - 1.0);
    const double menuAgain = wav.RmsDb(closed[0] + fade + 1.0, closed[0] + fade + 8.0);
    EXPECT_GT(menu, -40.0);
    EXPECT_NEAR(hunt, menu, 3.0);
    EXPECT_NEAR(menuAgain, menu, 3.0);
    // Each half second across both cross-fades is music, not a gap.
    for (const double at : {opened[0], closed[0]})
        for (double t = at - 1.0; t < at + fade + 1.0; t += 0.5)
            EXPECT_GT(wav.RmsDb(t, t + 0.5), menu - 10.0) << "at " << t << " s";
    // Nothing near full scale anywhere.
    float peak = 0.0f;
    for (const float sample : wav.samples) peak = std::max(peak, std::fabs(sample));
    EXPECT_LT(20.0 * std::log10(peak), -1.0);
}

}  // namespace

// What the headless game plays, heard through its WAV output (--audio-out):
// mixer volumes in decibels, fades, pitch, and the sounds of a reveal in order.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/Template.h"
#include "game/audio/AudioEvents.h"
#include "tests/game/sky/SkyTestSupport.h"
#include "tests/support/CraftedSave.h"
#include "tests/support/HeadlessRun.h"
#include "tests/support/WavReader.h"

namespace {

using nlohmann::json;
using testing_support::Wav;

struct AudioRun {
    int exit = -1;
    Wav wav;
    std::vector<json> trace;
    std::vector<std::string> failed;
};

// Boots the game headless with aScript, keeping the trace and the mixed sound.
AudioRun RunWithScript(const std::string& aScript) {
    testsupport::HeadlessRun headless;
    testsupport::CraftSave(headless, testsupport::TutorialDone);  // no first-launch tutorial over the sounds
    AudioRun run;
    run.exit = headless.Play({"--audio-out", headless.Path("out.wav")}, aScript);
    run.wav = testing_support::ReadWav(headless.Path("out.wav"));
    run.trace = headless.Trace();
    run.failed = headless.FailedCommands();
    return run;
}

// The calibration tone alone from 1 s on (the menu music stopped), then aThen.
std::string ToneScript(const std::string& aThen) {
    return "wait 1\nsound stop mus_nightSky_loop\nsound play calibration_tone_440\nwait 1\n" + aThen + "quit\n";
}

constexpr double FULL_SCALE_SINE_RMS_DB = -3.0103;

TEST(AudioScenario, MusicVolumeOneHalfIsFortyDecibelsDown) {
    const AudioRun run = RunWithScript(ToneScript("mixer volume Music 0.5\nwait 1\n"));
    ASSERT_EQ(run.exit, 0);
    ASSERT_EQ(run.wav.sampleRate, 48000);
    ASSERT_EQ(run.wav.channels, 2);
    // Exactly the run's virtual time: 3 s of frames at 1/30 s.
    EXPECT_EQ(run.wav.Frames(), 3u * 48000u);
    const double full = run.wav.RmsDb(1.2, 1.9), half = run.wav.RmsDb(2.2, 2.9);
    EXPECT_NEAR(full, FULL_SCALE_SINE_RMS_DB, 0.05);
    EXPECT_NEAR(full - half, 40.0, 0.1);
    EXPECT_NEAR(run.wav.RmsDb(2.2, 2.9, 1), half, 0.01);  // both sides alike
}

TEST(AudioScenario, ATwoSecondFadeIsAtHalfAfterOneSecond) {
    const AudioRun run = RunWithScript(ToneScript("sound volume calibration_tone_440 0 2\nwait 2.5\n"));
    ASSERT_EQ(run.exit, 0);
    // The fade starts at 2 s and moves once a frame, its first step in the frame
    // it is asked for: so within about one step (1/60) of the line from 1 to 0.
    auto amplitude = [&](double aAt) {
        return std::pow(10.0, (run.wav.RmsDb(aAt - 0.02, aAt + 0.02) - FULL_SCALE_SINE_RMS_DB) / 20.0);
    };
    EXPECT_NEAR(amplitude(1.8), 1.0, 0.002);
    EXPECT_NEAR(amplitude(2.5), 0.75, 0.02);
    EXPECT_NEAR(amplitude(3.0), 0.5, 0.02);
    EXPECT_NEAR(amplitude(3.5), 0.25, 0.02);
    EXPECT_LT(run.wav.RmsDb(4.1, 4.4), -90.0);
}

// A fade belongs to the sound it was asked for. The music's two sources take
// turns: the third play of the tone is on the source the first one faded, and
// is heard in full to the end, past the time the old fade would have reached 0.
TEST(AudioScenario, AStoppedSoundsFadeDoesNotCarryOverToItsSourcesNextSound) {
    const AudioRun run = RunWithScript(ToneScript(
        "sound volume calibration_tone_440 0 6\nwait 0.5\n"
        "sound stop calibration_tone_440\nsound play calibration_tone_440\n"
        "sound stop calibration_tone_440\nsound play calibration_tone_440\nwait 6.5\n"));
    ASSERT_EQ(run.exit, 0);
    EXPECT_TRUE(run.failed.empty()) << run.failed.front();
    EXPECT_NEAR(run.wav.RmsDb(3.0, 3.5), FULL_SCALE_SINE_RMS_DB, 0.05);
    EXPECT_NEAR(run.wav.RmsDb(8.3, 8.9), FULL_SCALE_SINE_RMS_DB, 0.05);
}

// A volume set at once during a fade ends the fade: it stays where it was set.
TEST(AudioScenario, AVolumeSetAtOnceDuringAFadeStays) {
    const AudioRun run = RunWithScript(ToneScript(
        "sound volume calibration_tone_440 0 2\nwait 0.5\nsound volume calibration_tone_440 1\nwait 2.5\n"));
    ASSERT_EQ(run.exit, 0);
    EXPECT_TRUE(run.failed.empty()) << run.failed.front();
    EXPECT_LT(run.wav.RmsDb(2.3, 2.45), FULL_SCALE_SINE_RMS_DB - 1.0);  // the fade ran...
    EXPECT_NEAR(run.wav.RmsDb(2.6, 3.0), FULL_SCALE_SINE_RMS_DB, 0.05);  // ...until the volume was set
    EXPECT_NEAR(run.wav.RmsDb(4.2, 4.9), FULL_SCALE_SINE_RMS_DB, 0.05);
}

TEST(AudioScenario, PitchTwoPlaysAnOctaveUp) {
    const AudioRun run = RunWithScript(ToneScript("sound pitch calibration_tone_440 2\nwait 1\n"));
    ASSERT_EQ(run.exit, 0);
    EXPECT_NEAR(run.wav.Frequency(1.2, 1.9), 440.0, 0.5);
    EXPECT_NEAR(run.wav.Frequency(2.2, 2.9), 880.0, 0.5);
}

TEST(AudioScenario, NamedEventsPlayTheirSoundsAndAnUnmappedNameWarnsOnce) {
    const AudioRun run = RunWithScript(
        "wait 1\nsound stop mus_nightSky_loop\naudio event Play_sfx_collectionMenu_01_btn\nwait 0.5\n"
        "audio event Play_sfx_made_up\naudio event Play_sfx_made_up\nwait 0.5\nquit\n");
    ASSERT_EQ(run.exit, 0);
    std::vector<std::string> audio;
    int warnings = 0;
    for (const json& r : run.trace) {
        if (r["kind"] == "audio") audio.push_back(r.contains("event") ? "event " + r["event"].get<std::string>()
                                                                       : "sound " + r["sound"].get<std::string>());
        if (r["kind"] == "log" && r["text"].get<std::string>().find("Play_sfx_made_up") != std::string::npos) ++warnings;
    }
    const std::vector<std::string> expected{"sound mus_nightSky_loop", "event Play_sfx_collectionMenu_01_btn",
                                            "sound sfx_collectionMenu_01_btn", "event Play_sfx_made_up",
                                            "event Play_sfx_made_up"};
    EXPECT_EQ(audio, expected);
    EXPECT_EQ(warnings, 1);
    // The button sound is heard after the event and is over half a second later.
    EXPECT_GT(run.wav.RmsDb(1.0, 1.3), -40.0);
    EXPECT_LT(run.wav.RmsDb(1.6, 2.0), -90.0);
}

TEST(AudioScenario, TheMainStateHearsThroughTheScreenCameraAndTheMenuMusicPlays) {
    const AudioRun run = RunWithScript(
        "wait 4\nexpect listener Managers/ScreenManager/ScreenCamera\nexpect sound mus_nightSky_loop\nquit\n");
    EXPECT_EQ(run.exit, 0);
    EXPECT_TRUE(run.failed.empty()) << run.failed.front();
    EXPECT_GT(run.wav.RmsDb(2.0, 4.0), -40.0);
    EXPECT_LT(run.wav.RmsDb(2.0, 4.0), -20.0);  // a calm background
}

// A popup plays its transition sounds as it opens and as it closes.
TEST(AudioScenario, APopupSoundsAsItOpensAndCloses) {
    const AudioRun run = RunWithScript("wait 3.5\nexpect screen MainMenu\nshow QuitPopUp\nwait 1\nhide QuitPopUp\nwait 1\nquit\n");
    EXPECT_EQ(run.exit, 0);
    std::vector<std::string> sounds;
    for (const json& r : run.trace)
        if (r["kind"] == "audio" && r.contains("sound") && r["sound"] != "mus_nightSky_loop") sounds.push_back(r["sound"]);
    EXPECT_EQ(sounds, (std::vector<std::string>{"sfx_ui_popup_in", "sfx_ui_popup_out"}));
}

// The buttons' sounds vary their pitch a little; under virtual time the
// variety repeats, so a headless run plays the same samples every time.
TEST(AudioScenario, AHeadlessRunPlaysTheSameSamplesEveryTime) {
    const std::string script =
        "wait 3.5\nexpect screen MainMenu\nshow QuitPopUp\nwait 1\ntap QuitPopUp/Panel/BtnBack\nwait 1\n"
        "show QuitPopUp\nwait 1\ntap QuitPopUp/Panel/BtnBack\nwait 1\nquit\n";
    const AudioRun first = RunWithScript(script);
    const AudioRun second = RunWithScript(script);
    EXPECT_EQ(first.exit, 0);
    EXPECT_TRUE(first.failed.empty());
    int buttons = 0;
    for (const json& r : first.trace) {
        const std::string sound = r["kind"] == "audio" ? r.value("sound", "") : "";
        buttons += sound == "sfx_collectionMenu_01_btn" || sound == "sfx_ui_02_selectionbtn";
    }
    EXPECT_GE(buttons, 2) << "the script no longer presses buttons that sound";
    ASSERT_EQ(first.wav.samples.size(), second.wav.samples.size());
    EXPECT_TRUE(first.wav.samples == second.wav.samples);
}

TEST(AudioScenario, ARevealedConstellationPostsItsSoundsInOrder) {
    // The first constellation of station 1's sky.
    eng::Content& content = skytest::ShippedContent();
    const eng::TemplateNode& slot = content.FindTemplate("templates/stations/SkyStation1")->Root().children.at(0);
    const auto figure =
        eng::ReadTemplateField<const eng::Template*>(*slot.FindComponent("ConstellationSpawner"), "constellationTemplate", content);
    const std::string name = (*figure)->Name();
    const AudioRun run = RunWithScript("clock 2026-12-20T18:00:00\nwait 3\nsky station1\naim " + name +
                                       " 0.3\nwait 3\nquit\n");
    ASSERT_EQ(run.exit, 0);
    // From the sky on: the scan starts, its named event is posted on the detector and
    // plays its sound, and the find follows.
    std::vector<std::string> order;
    std::int64_t soundFrame = -1;
    for (const json& r : run.trace) {
        if (r["kind"] == "event" && (r["name"] == "OnScanningConstellation" || r["name"] == "OnConstellationFound"))
            order.push_back(r["name"]);
        if (r["kind"] == "audio" && r.contains("event")) {
            order.push_back(r["event"]);
            EXPECT_NE(r["object"].get<std::string>(), "");
        }
        if (r["kind"] == "audio" && r.contains("sound") && r["sound"] == "sfx_map_gen_findingConstellation") {
            order.push_back(r["sound"]);
            soundFrame = r["frame"];
        }
    }
    const std::vector<std::string> expected{"OnScanningConstellation", game::audio_event::FINDING_CONSTELLATION,
                                            "sfx_map_gen_findingConstellation", "OnConstellationFound"};
    EXPECT_EQ(order, expected);
    // And it is heard from that frame on.
    ASSERT_GT(soundFrame, 0);
    const double at = static_cast<double>(soundFrame) / 30.0;
    EXPECT_GT(run.wav.RmsDb(at, at + 0.5), run.wav.RmsDb(at - 0.5, at - 0.1) + 6.0);
}

}  // namespace

// The settings popup's music button steps the Music group down (100% to 50%)
// under the mixer's snapshots, and the next run on the data folder starts there.
TEST(AudioScenario, TheMusicSettingIsHeardAndKeptForTheNextRun) {
    testsupport::HeadlessRun headless;
    testsupport::CraftSave(headless, testsupport::TutorialDone);
    const std::string tone = "wait 3\nsound stop mus_nightSky_loop\nsound play calibration_tone_440\nwait 1\n";
    ASSERT_EQ(headless.Play({"--clock", "2026-12-20T18:00:00", "--audio-out", headless.Path("first.wav")},
                            tone + "tap MainMenu/Panel/BtnSettings\nwait 1\ntap SettingsPopUp/Panel/BtnMusic\n"
                                   "wait 1\nexpect text SettingsPopUp/Panel/BtnMusic/Label Music: 50%\nquit\n"),
              0);
    EXPECT_EQ(headless.FailedCommands(), std::vector<std::string>{});
    const Wav first = testing_support::ReadWav(headless.Path("first.wav"));
    const double full = first.RmsDb(3.2, 3.9), half = first.RmsDb(5.2, 5.9);
    EXPECT_NEAR(full, FULL_SCALE_SINE_RMS_DB, 0.05);
    EXPECT_NEAR(full - half, 40.0, 0.1);

    ASSERT_EQ(headless.Play({"--clock", "2026-12-20T18:00:00", "--audio-out", headless.Path("second.wav")},
                            tone + "quit\n"),
              0);
    const Wav second = testing_support::ReadWav(headless.Path("second.wav"));
    EXPECT_NEAR(second.RmsDb(3.2, 3.9), half, 0.1);
}

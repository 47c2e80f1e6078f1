// The engine's audio: sources mixed into the silent device's blocks, the
// mixer's groups, stops without clicks, positioned sounds, the WAV file, and
// sound cards that are missing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/backend/headless/HeadlessAudioOutput.h"
#include "engine/backend/sdl/SdlAudioOutput.h"
#include "engine/world/World.h"
#include "tests/game/LogCapture.h"
#include "tests/support/WavReader.h"

namespace {

// A mono clip that holds one level throughout, at 48000 samples a second: 0.1 s is 4800 samples.
// With a flat signal, a mixed sample divided by the level is directly the gain that was applied.
eng::AudioClipPtr Constant(const std::string& aName, double aSeconds, float aLevel = 0.5f) {
    return eng::AudioClip::FromFloat(aName, 1, std::vector<float>(static_cast<std::size_t>(aSeconds * 48000), aLevel));
}

// A world with an audio engine on the silent device, whose last mixed block can be read sample by
// sample. The two pointers do not own anything.
struct EngineWorld {
    eng::World world;
    eng::HeadlessAudioOutput* output = nullptr;
    eng::AudioEngine* engine = nullptr;
    explicit EngineWorld(std::string aWav = {}) {
        // The raw pointer is kept before the output is moved into the engine, as out is empty
        // afterwards.
        auto out = std::make_unique<eng::HeadlessAudioOutput>(std::move(aWav));
        output = out.get();
        engine = &eng::AudioEngine::Install(world, std::move(out));
    }
    // The source has its clip but makes no sound until Play is called.
    eng::AudioSource* Source(const eng::AudioClipPtr& aClip, const char* aName = "Source") {
        auto* s = world.CreateObject(aName)->AddComponent<eng::AudioSource>();
        s->SetClip(aClip);
        return s;
    }
    // The left and right samples of the last frame's block at aFrame.
    std::pair<float, float> At(std::size_t aFrame) const {
        // Left and right samples alternate in the block, so frame 5 is found at indices 10 and 11.
        return {output->LastBlock()[2 * aFrame], output->LastBlock()[2 * aFrame + 1]};
    }
};

TEST(AudioEngine, EachFrameMixesExactlyItsDurationAndOneShotsEnd) {
    EngineWorld w;
    eng::AudioSource* s = w.Source(Constant("dc", 0.1));
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
    w.world.Frame();
    // A world frame of 1/30 s at 48000 a second is 1600 sample frames, each with two samples.
    EXPECT_EQ(w.output->LastBlock().size(), 2u * 1600u);
    EXPECT_FLOAT_EQ(w.At(0).first, 0.5f);
    // The mono clip reaches both sides at full level, up to the last sample of the block.
    EXPECT_FLOAT_EQ(w.At(1599).second, 0.5f);
    // With the first frame this makes 30, one second, so the mixed total is exactly 48000 and no
    // rounding has built up.
    for (int i = 0; i < 29; ++i) w.world.Frame();
    EXPECT_EQ(w.output->FramesMixed(), 48000u);
    EXPECT_FALSE(s->IsPlaying());  // 0.1 s long
    EXPECT_EQ(w.engine->PlayingVoices(), 0u);
    EXPECT_FLOAT_EQ(w.At(0).first, 0.0f);
}

TEST(AudioEngine, PitchResamplesAndGroupsScaleInDecibels) {
    EngineWorld w;
    std::vector<float> ramp(4800);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 4800.0f;
    eng::AudioSource* s = w.Source(eng::AudioClip::FromFloat("ramp", 1, ramp));
    s->SetPitch(2.0f);
    s->SetOutputGroup("Music");
    s->Play();
    w.world.Frame();
    // Twice as fast through the clip, at the Music group's level (within the clip's 16-bit step).
    EXPECT_NEAR(w.At(100).first, 200.0f / 4800.0f, 1.0f / eng::AudioClip::INT16_SCALE);
    w.engine->GetMixer().SetFloat("MusicVolume", -40.0f);
    w.engine->GetMixer().SetFloat("MasterVolume", -6.0f);
    w.world.Frame();  // the gain moves over this block
    w.world.Frame();
    EXPECT_FALSE(s->IsPlaying());  // 0.1 s at pitch 2 is 0.05 s
    s->SetPitch(0.5f);
    s->Play();
    w.world.Frame();
    w.world.Frame();
    const float expected = (1600.0f + 100.0f) * 0.5f / 4800.0f * std::pow(10.0f, -46.0f / 20.0f);
    EXPECT_NEAR(w.At(100).first, expected, 1e-6f);
}

TEST(AudioEngine, StoppingFadesOutInsteadOfClicking) {
    EngineWorld w;
    // Long enough that the clip is still sounding when it is stopped.
    eng::AudioSource* s = w.Source(Constant("dc", 2.0, 0.8f));
    s->Play();
    w.world.Frame();
    s->Stop();
    // The source counts as stopped at once, although its voice sounds on through the fade.
    EXPECT_FALSE(s->IsPlaying());
    w.world.Frame();
    float largestStep = 0;
    // Finds the biggest jump between neighbouring samples, which is what would be heard as a
    // click. A straight fade from 0.8 needs more than 80 samples to stay below 0.01 a step.
    for (std::size_t i = 1; i < 1600; ++i) largestStep = std::max(largestStep, std::abs(w.At(i).first - w.At(i - 1).first));
    EXPECT_LT(largestStep, 0.01f);
    // The fade has to fit into one block of 1600 for this index to be valid.
    EXPECT_EQ(w.At(eng::VoiceMixer::STOP_FADE_FRAMES + 1).first, 0.0f);
    // The voice is free again once the fade is over.
    EXPECT_EQ(w.engine->PlayingVoices(), 0u);
}

TEST(AudioEngine, APositionedSoundIsPannedAndFallsOffWithDistance) {
    EngineWorld w;
    auto* listener = w.world.CreateObject("Ears")->AddComponent<eng::AudioListener>();
    // The listener becomes the active one just by being in the world.
    EXPECT_EQ(w.engine->ActiveListener(), listener);
    eng::AudioSource* s = w.Source(Constant("dc", 5.0));
    s->GetObject().SetPosition({4.0f, 0.0f, 0.0f});  // to the right, 4 units away
    s->SetSpatialBlend(1.0f);
    s->Play();
    w.world.Frame();
    // Read in the middle of the block, away from its edges.
    const auto [left, right] = w.At(800);
    EXPECT_NEAR(left, 0.0f, 1e-6f);
    // The product of the clip's level 0.5, a gain of sqrt(2) for a sound fully to one side, and
    // 1/4 for the distance of 4: about 0.177.
    EXPECT_NEAR(right, 0.5f * std::sqrt(2.0f) / 4.0f, 1e-5f);
    // Turned to face it: straight ahead, both sides alike.
    listener->GetObject().SetRotation(eng::Quaternion::Euler(0, 90, 0));
    // Gains glide to a new value over a block, so the first frame carries the change and the
    // second is steady. The same holds for the change of blend below.
    w.world.Frame();
    w.world.Frame();
    EXPECT_NEAR(w.At(800).first, w.At(800).second, 1e-5f);
    // Flat again: full level on both sides wherever it stands.
    s->SetSpatialBlend(0.0f);
    w.world.Frame();
    w.world.Frame();
    EXPECT_FLOAT_EQ(w.At(800).first, 0.5f);
}

TEST(AudioEngine, TheHeadlessDeviceWritesWhatItMixedToAWavFile) {
    const auto path = std::filesystem::temp_directory_path() / ("skyhunt-audio-" + std::to_string(::getpid()) + ".wav");
    {
        // The inner scope destroys the world and its output before the file is read back.
        EngineWorld w(path.string());
        w.Source(Constant("dc", 0.5, 0.25f))->Play();
        // 45 frames of 1600 make the 72000 expected below.
        for (int i = 0; i < 45; ++i) w.world.Frame();
        w.world.Quit();
    }
    const testing_support::Wav wav = testing_support::ReadWav(path.string());
    // Removed ahead of the checks, so a failing one does not leave the file behind.
    std::filesystem::remove(path);
    ASSERT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.sampleRate, 48000);
    EXPECT_EQ(wav.Frames(), 72000u);  // 1.5 s
    // The tolerance leaves room for rounding when samples are stored. The clip is 24000 samples
    // long, so frame 30000 lies in the silence after it.
    EXPECT_NEAR(wav.At(100, 1), 0.25f, 1e-4f);
    EXPECT_EQ(wav.At(30000, 0), 0.0f);
}

TEST(AudioEngine, MixerDescriptionsAreCheckedAndGroupsMultiplyDownTheTree) {
    std::string error;
    // The second group names a parent that is not declared, and the error points to the place in
    // the JSON, counting from 0.
    EXPECT_FALSE(eng::AudioMixer::FromJson(R"({"groups": [{"name": "A"}, {"name": "B", "parent": "C"}]})", error));
    EXPECT_NE(error.find("/groups/1/parent"), std::string::npos) << error;
    // Refused because the name "A" is taken, and below because a parameter refers to a group that
    // does not exist.
    EXPECT_FALSE(eng::AudioMixer::FromJson(R"({"groups": [{"name": "A"}, {"name": "A", "parent": "A"}]})", error));
    EXPECT_FALSE(eng::AudioMixer::FromJson(R"({"groups": [{"name": "A"}], "parameters": {"X": "B"}})", error));
    auto mixer = eng::AudioMixer::FromJson(R"({"groups": [{"name": "M", "volume": -6}, {"name": "C", "parent": "M"},
        {"name": "D", "parent": "C", "volume": -14}], "snapshots": [{"name": "S", "volumes": {"C": -20}}]})", error);
    ASSERT_TRUE(mixer) << error;
    // Groups are numbered in the order declared, so 2 is "D": -14 of its own, 0 from "C" and -6
    // from "M" make -20 dB, a gain of 0.1.
    EXPECT_NEAR(mixer->GroupGain(2), std::pow(10.0f, -20.0f / 20.0f), 1e-6f);
    mixer->TransitionTo(*mixer->FindSnapshot("S"), 2.0f);
    mixer->Advance(1.0);
    // One second into a change of two, "C" is half-way from 0 to -20. GroupDecibels gives the
    // group's own level, as with its parent's -6 included it would be -16.
    EXPECT_NEAR(mixer->GroupDecibels(1), -10.0f, 1e-4f);
    EXPECT_NEAR(mixer->GroupDecibels(0), -6.0f, 1e-4f);  // the snapshot keeps the authored level
}

TEST(AudioEngine, WithoutASoundCardSoundsAreSilentAfterOneLogLine) {
    gametest::LogCapture log(true);
    // Has to be set before the engine is installed, since that is when the device is opened.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        eng::World world;
        eng::AudioEngine& engine = eng::AudioEngine::Install(world, std::make_unique<eng::SdlAudioOutput>());
        // Install has put the headless device in place of the one that could not be opened.
        EXPECT_EQ(engine.GetOutput().Name(), "headless");
        auto* s = world.CreateObject("S")->AddComponent<eng::AudioSource>();
        s->SetClip(Constant("dc", 0.05));
        s->Play();
        // Three frames make 0.1 s, longer than the clip's 0.05 s.
        for (int i = 0; i < 3; ++i) world.Frame();
        EXPECT_FALSE(s->IsPlaying());  // it still plays through, in virtual time
    }
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "No sound output"), 1);
}

// A sound card that is unplugged after a few frames (no real one can vanish here).
class VanishingCardOutput : public eng::HeadlessAudioOutput {
public:
    // Counts the frame and then mixes as usual, so sound flows until the card is reported gone.
    void OnFrame(double aSeconds) override {
        ++mFrames;
        eng::HeadlessAudioOutput::OnFrame(aSeconds);
    }
    // Turns false with the third frame counted and stays false.
    bool IsAlive() const override { return mFrames < 3; }
    std::string Name() const override { return "vanishing card"; }

private:
    int mFrames = 0;
};

TEST(AudioEngine, ASoundCardThatGoesAwayLeavesSilenceAndOneLogLine) {
    gametest::LogCapture log(true);
    eng::World world;
    eng::AudioEngine& engine = eng::AudioEngine::Install(world, std::make_unique<VanishingCardOutput>());
    auto* s = world.CreateObject("S")->AddComponent<eng::AudioSource>();
    s->SetClip(Constant("dc", 0.5));
    s->Play();
    // One second in all, so the clip of 0.5 s outlasts the card and has to end on the device that
    // replaced it.
    for (int i = 0; i < 30; ++i) world.Frame();
    EXPECT_EQ(engine.GetOutput().Name(), "headless");
    EXPECT_FALSE(s->IsPlaying());  // it went on playing in time, silently, and ended
    // New sounds can be started on the replacement too, and the log line is still the only one
    // afterwards.
    s->Play();
    world.Frame();
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "went away"), 1);
}

TEST(AudioEngine, TheSdlDevicePullsTheMixerOnItsOwnThread) {
    // SDL's dummy driver needs no hardware but consumes sound like a real device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    eng::World world;
    eng::AudioEngine& engine = eng::AudioEngine::Install(world, std::make_unique<eng::SdlAudioOutput>());
    // The driver has been chosen by now, so the variable is cleared before the test can return
    // early below.
    unsetenv("SDL_AUDIODRIVER");
    if (engine.GetOutput().Name() == "headless") GTEST_SKIP() << "SDL has no dummy audio driver here";
    EXPECT_TRUE(engine.GetOutput().IsRealTime());
    // At 48000 samples a second, 20 ms are 960 samples.
    EXPECT_LE(engine.GetOutput().Latency(), 0.020);
    auto* s = world.CreateObject("S")->AddComponent<eng::AudioSource>();
    s->SetClip(Constant("dc", 0.05));
    s->Play();
    // This device runs in real time, so the test really waits. The deadline turns a device that
    // never pulls sound into a failure instead of a hang.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (s->IsPlaying() && std::chrono::steady_clock::now() < until) {
        world.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(s->IsPlaying());
    world.Quit();
}

// A minimised window or a hidden page: the sound card pulls nothing while the
// application is away, so a sound goes on where it was when it comes back.
TEST(AudioEngine, TheSdlDevicePlaysNothingWhileTheApplicationIsAway) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    eng::World world;
    eng::AudioEngine& engine = eng::AudioEngine::Install(world, std::make_unique<eng::SdlAudioOutput>());
    unsetenv("SDL_AUDIODRIVER");
    if (engine.GetOutput().Name() == "headless") GTEST_SKIP() << "SDL has no dummy audio driver here";
    auto* s = world.CreateObject("S")->AddComponent<eng::AudioSource>();
    s->SetClip(Constant("dc", 0.05));
    s->Play();
    world.Frame();
    world.SetApplicationPaused(true);
    const auto away = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);  // six times the clip
    while (std::chrono::steady_clock::now() < away) {
        world.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    eng::VoiceFinished finished{};
    EXPECT_FALSE(engine.GetVoices().PollFinished(finished)) << "the sound played on while the application was away";
    world.SetApplicationPaused(false);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (s->IsPlaying() && std::chrono::steady_clock::now() < until) {
        world.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(s->IsPlaying());
    world.Quit();
}

TEST(AudioEngine, APreparedClipIsMadeOverFramesOrAtOnceWhenAskedFor) {
    // A clip of 2 s that takes many pieces of work, and a short one. The same description of "pad"
    // is synthesized directly further down for comparison.
    const char* sounds = R"({"clips": {
        "pad": {"length": 2, "voices": [{"wave": "triangle", "steps": {"every": 0.1, "notes": ["A3", "C4", "E4"], "repeat": true}}]},
        "blip": {"length": 0.1, "voices": [{"wave": "sine", "notes": ["A5"]}]}}})";
    EngineWorld w;
    std::string error;
    ASSERT_TRUE(w.engine->LoadClipDescriptions(sounds, error)) << error;
    // Without a share of the frame, a prepared clip is made there and then.
    w.engine->PrepareClip("blip");
    EXPECT_TRUE(w.engine->IsClipReady("blip"));
    EXPECT_TRUE(w.engine->IsClipReady("nothing"));  // unknown: nothing to wait for

    w.engine->SetClipWorkPerFrame(1e-9);  // one piece a frame
    w.engine->PrepareClip("pad");
    EXPECT_FALSE(w.engine->IsClipReady("pad"));
    int frames = 0;
    // The limit of 1000 keeps a clip that never gets ready from hanging the test. The checks after
    // the loop require the work to have been spread over frames and to have ended.
    while (!w.engine->IsClipReady("pad") && frames < 1000) {
        w.world.Frame();
        ++frames;
    }
    EXPECT_GT(frames, 5);
    EXPECT_LT(frames, 1000);
    const auto made = w.engine->GetClip("pad");
    ASSERT_NE(made, nullptr);
    // Making the clip in pieces has to give exactly the samples that making it in one go does.
    EXPECT_EQ(made->Samples(), eng::SynthesizeClip("pad", R"({"length": 2, "voices": [{"wave": "triangle",
        "steps": {"every": 0.1, "notes": ["A3", "C4", "E4"], "repeat": true}}]})", error)->Samples());

    // Asking for a clip still being made finishes it at once.
    ASSERT_TRUE(w.engine->LoadClipDescriptions(sounds, error)) << error;
    // Loading the descriptions again has discarded the finished clip, so it is made anew, while
    // made still holds the earlier one for comparison.
    w.engine->PrepareClip("pad");
    w.world.Frame();
    EXPECT_FALSE(w.engine->IsClipReady("pad"));
    // GetClip completes the remaining pieces before it returns, and the interrupted work yields
    // the same samples.
    EXPECT_EQ(w.engine->GetClip("pad")->Samples(), made->Samples());
    EXPECT_TRUE(w.engine->IsClipReady("pad"));
}

TEST(AudioEngine, APreparedClipIsMadeOnAWorkerWithTheSameSamples) {
    const char* sounds = R"({"clips": {
        "pad": {"length": 2, "voices": [{"wave": "triangle", "steps": {"every": 0.1, "notes": ["A3", "C4", "E4"], "repeat": true}}]},
        "bad": {"length": -1}}})";
    std::string error;
    const auto atOnce = eng::SynthesizeClip("pad", R"({"length": 2, "voices": [{"wave": "triangle",
        "steps": {"every": 0.1, "notes": ["A3", "C4", "E4"], "repeat": true}}]})", error);
    ASSERT_NE(atOnce, nullptr) << error;
    for (const bool waitWhenAsked : {false, true}) {
        SCOPED_TRACE(waitWhenAsked ? "waited for when asked" : "collected by the frames");
        EngineWorld w;
        ASSERT_TRUE(w.engine->LoadClipDescriptions(sounds, error)) << error;
        w.engine->MakeClipsOnWorker(waitWhenAsked);
        w.engine->PrepareClip("pad");
        w.engine->PrepareClip("pad");  // once is enough
        if (waitWhenAsked) {
            EXPECT_TRUE(w.engine->IsClipReady("pad"));  // on the frame it was asked for, as made at once
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!w.engine->IsClipReady("pad") && std::chrono::steady_clock::now() < until) {
            w.world.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(w.engine->IsClipReady("pad"));
        w.world.Frame();  // the frame keeps the clip made
        const auto made = w.engine->GetClip("pad");
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->Samples(), atOnce->Samples());
        // A description that cannot be made is told at once, on the game's thread.
        gametest::LogCapture log(true);
        w.engine->PrepareClip("bad");
        EXPECT_TRUE(w.engine->IsClipReady("bad"));
        EXPECT_EQ(w.engine->GetClip("bad"), nullptr);
        // A clip still in the making when the descriptions change, or the engine goes, is waited for.
        ASSERT_TRUE(w.engine->LoadClipDescriptions(sounds, error)) << error;
        w.engine->PrepareClip("pad");
        ASSERT_TRUE(w.engine->LoadClipDescriptions(sounds, error)) << error;
        w.engine->PrepareClip("pad");
        w.world.Quit();
    }
}

}  // namespace

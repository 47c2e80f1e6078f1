// The sound manager's operations and decibel rule, its diffusers' pools,
// fades and layered groups, on the silent audio device.
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/AudioListener.h"
#include "game/base/FindService.h"
#include "tests/game/audio/AudioTestWorld.h"

namespace {

using audiotest::AudioWorld;
using audiotest::Sound;
using game::EAudioType;

// The start value is far outside the -80 to 0 dB range, so a parameter that isn't found can't pass
// for a real level.
float Param(AudioWorld& aWorld, const char* aName) {
    float db = 1234.0f;
    EXPECT_TRUE(aWorld.engine->GetMixer().GetFloat(aName, db));
    return db;
}

TEST(SoundManager, TheFirstBankNamingASoundWinsAndUnknownNamesDoNothing) {
    AudioWorld w;
    w.AddBank({Sound("short", EAudioType::Sfx, 0.3f)});
    // The second "short" differs in both type and volume, so the checks below can tell which bank
    // answered.
    w.AddBank({Sound("short", EAudioType::Music, 0.9f), Sound("long", EAudioType::Music)});
    game::SoundManager& sounds = w.Start();
    ASSERT_NE(sounds.FindSound("short"), nullptr);
    EXPECT_EQ(sounds.FindSound("short")->m_Type, EAudioType::Sfx);
    EXPECT_FLOAT_EQ(sounds.FindSound("short")->m_Volume, 0.3f);
    EXPECT_NE(sounds.FindSound("long"), nullptr);

    // One diffuser a type, on objects named after the types, under the manager.
    std::vector<std::string> names;
    for (game::SoundDiffuser* d : sounds.Diffusers()) {
        names.push_back(d->GetObject().GetName());
        EXPECT_EQ(d->GetObject().GetParent(), &sounds.GetObject());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Sfx", "Music", "VoiceOver", "Stinger"}));
    // The last type is number 3; a number past it is named by its digits.
    EXPECT_EQ(game::AudioTypeName(4), "4");

    sounds.Play("nothing");
    sounds.Stop("nothing");
    sounds.SetVolume("nothing", 0.5f, true, 1.0f);
    EXPECT_FALSE(sounds.IsPlaying("nothing"));
    // Both lists have one entry, so the group itself is made, but the unknown sound adds no layer
    // to it.
    EXPECT_EQ(sounds.PlayLayered("g", {"nothing"}, {"Music"})->Layers().size(), 0u);
    EXPECT_FALSE(sounds.IsPlaying(EAudioType::Sfx));
}

TEST(SoundManager, VolumesBecomeDecibelsOnAStraightLine) {
    AudioWorld w;
    game::SoundManager& sounds = w.Start();
    // The volume is clamped to 0..1 and then mapped to 80 * v - 80 decibels: 0.25 gives -60 and
    // 0.5 gives -40, while 2 is held at 0 dB and -1 at -80 dB.
    sounds.SetMasterVolume(0.25f);
    EXPECT_FLOAT_EQ(Param(w, "MasterVolume"), -60.0f);
    sounds.SetMixerVolume(EAudioType::Music, 2.0f);
    EXPECT_FLOAT_EQ(Param(w, "MusicVolume"), 0.0f);
    sounds.SetMixerVolume(EAudioType::Sfx, 0.5f);
    EXPECT_FLOAT_EQ(Param(w, "SfxVolume"), -40.0f);
    sounds.SetMixerVolume(EAudioType::Stinger, -1.0f);
    EXPECT_FLOAT_EQ(Param(w, "StingerVolume"), -80.0f);
    sounds.SetMixerVolume(EAudioType::VoiceOver, 1.0f);
    EXPECT_FLOAT_EQ(Param(w, "VoiceOverVolume"), 0.0f);
    // -80 dB is silence; the master scales every group under it.
    EXPECT_EQ(w.engine->GetMixer().GroupGain(w.engine->GetMixer().FindGroup("Stinger")), 0.0f);
    // Gain is 10^(dB / 20), multiplied down the group tree: -60 dB on the master is 0.001 and -40
    // dB on Sfx is 0.01, together 0.00001.
    EXPECT_NEAR(w.engine->GetMixer().GroupGain(w.engine->GetMixer().FindGroup("Sfx")), 1e-3f * 1e-2f, 1e-9f);
}

TEST(SoundManager, SnapshotsUseTheirOwnDelayForANegativeOneAndSwitchAtOnceForZero) {
    AudioWorld w;
    game::SoundManager& sounds = w.Start();
    eng::AudioMixer& mixer = w.engine->GetMixer();
    const int music = mixer.FindGroup("Music");
    sounds.ApplySnapshot("Hunt", -1.0f);  // its own delay: 1 s
    // Fifteen frames are half a second, so the change runs in a straight line in decibels: half of
    // the way from 0 to -20 is -10.
    w.Frames(15);
    EXPECT_NEAR(mixer.GroupDecibels(music), -10.0f, 0.01f);
    w.Frames(15);
    EXPECT_NEAR(mixer.GroupDecibels(music), -20.0f, 0.01f);
    sounds.ApplySnapshot("Default", 0.0f);
    EXPECT_FLOAT_EQ(mixer.GroupDecibels(music), 0.0f);
    // An unknown snapshot is ignored, and the current one stays.
    sounds.ApplySnapshot("Nowhere", 0.0f);
    EXPECT_EQ(mixer.CurrentSnapshot(), "Default");
}

TEST(SoundManager, PlayRandomPicksOneOfTheNamesAndNothingForNone) {
    AudioWorld w;
    w.AddBank({Sound("short"), Sound("other")});
    // With four sources, a wrongly played second sound would find a free one and show in the
    // count, not be dropped by a full pool.
    game::SoundManager& sounds = w.Start(4, false);
    sounds.PlayRandom({});
    EXPECT_FALSE(sounds.IsPlaying(EAudioType::Sfx));
    sounds.PlayRandom({"short", "other"});
    EXPECT_EQ(w.Diffuser(EAudioType::Sfx).PlayingCount(), 1u);
    // Comparing the two answers for inequality means that exactly one of the names is playing.
    EXPECT_NE(sounds.IsPlaying("short"), sounds.IsPlaying("other"));
}

TEST(SoundManager, AttachingAListenerMakesItTheOnlyActiveOne) {
    AudioWorld w;
    game::SoundManager& sounds = w.Start();
    auto* first = w.world->CreateObject("First")->AddComponent<eng::AudioListener>();
    auto* second = w.world->CreateObject("Second")->AddComponent<eng::AudioListener>();
    sounds.AttachAudioListener(first);
    // Attaching the same listener again must not switch it off as the "previous" one, which would
    // leave the world with no active listener.
    sounds.AttachAudioListener(first);
    EXPECT_TRUE(first->IsEnabled());
    EXPECT_EQ(w.engine->ActiveListener(), first);
    // This overload takes an object and uses the listener found on it.
    sounds.AttachAudioListener(&second->GetObject());
    EXPECT_FALSE(first->IsEnabled());
    EXPECT_EQ(w.engine->ActiveListener(), second);
    // The cast chooses the overload, since a bare nullptr would fit both pointer types. Neither
    // null nor an object without a listener displaces the current one.
    sounds.AttachAudioListener(static_cast<eng::AudioListener*>(nullptr));
    sounds.AttachAudioListener(w.world->CreateObject("NoListener"));
    EXPECT_EQ(sounds.CurrentAudioListener(), second);
}

TEST(SoundDiffuser, AFullPoolDropsASoundUnlessItMayGrow) {
    for (const bool grow : {false, true}) {
        AudioWorld w;
        w.AddBank({Sound("long")});
        game::SoundManager& sounds = w.Start(2, grow);
        game::SoundDiffuser& sfx = w.Diffuser(EAudioType::Sfx);
        EXPECT_NE(sfx.Play(*sounds.FindSound("long"), false), nullptr);
        sounds.Play("long");
        eng::AudioSource* third = nullptr;
        sounds.Play("long");
        // Three entries in SourcesOf mean that the third play got a source. With a fixed pool of
        // two it is dropped, and the two running sounds are left alone.
        third = sfx.SourcesOf(*sounds.FindSound("long")).size() == 3 ? sfx.SourcesOf(*sounds.FindSound("long"))[2] : nullptr;
        EXPECT_EQ(third != nullptr, grow) << "grow " << grow;
        EXPECT_EQ(sfx.PlayingCount(), grow ? 3u : 2u);
        // A pool grows by adding another AudioSource component to the diffuser's own object.
        EXPECT_EQ(sfx.GetObject().GetComponents<eng::AudioSource>().size(), grow ? 3u : 2u);
    }
}

TEST(SoundDiffuser, StoppingFreesEverySourceOfTheSoundOrOfTheType) {
    AudioWorld w;
    w.AddBank({Sound("long"), Sound("other")});
    game::SoundManager& sounds = w.Start(4, false);
    game::SoundDiffuser& sfx = w.Diffuser(EAudioType::Sfx);
    // Three plays of one sound and one of another use up the pool of four, which shows that Stop
    // by name frees all three sources and not just the latest.
    for (int i = 0; i < 3; ++i) sounds.Play("long");
    sounds.Play("other");
    w.Frames(1);
    EXPECT_EQ(sfx.AvailableCount(), 0u);
    sounds.Stop("long");
    EXPECT_FALSE(sounds.IsPlaying("long"));
    EXPECT_TRUE(sounds.IsPlaying("other"));
    EXPECT_EQ(sfx.AvailableCount(), 3u);
    sounds.Stop(EAudioType::Sfx);
    EXPECT_EQ(sfx.AvailableCount(), 4u);
    EXPECT_FALSE(sounds.IsPlaying(EAudioType::Sfx));
    // A freed source forgets its clip.
    for (eng::AudioSource* s : sfx.GetObject().GetComponents<eng::AudioSource>()) EXPECT_EQ(s->GetClip(), nullptr);
}

TEST(SoundDiffuser, FinishedSoundsGoBackToThePoolAndPausedOnesStay) {
    AudioWorld w;
    w.AddBank({Sound("short"), Sound("long")});
    game::SoundManager& sounds = w.Start(2, false);
    game::SoundDiffuser& sfx = w.Diffuser(EAudioType::Sfx);
    sounds.Play("short");  // 0.2 s
    sounds.Play("long");
    sounds.Pause("long");
    // Twelve frames are 0.4 s, twice the length of "short". The paused sound keeps its source, so
    // that source can't be handed to another sound before Resume.
    w.Frames(12);
    EXPECT_FALSE(sounds.IsPlaying("short"));
    EXPECT_EQ(sfx.AvailableCount(), 1u);
    EXPECT_TRUE(sounds.IsPlaying("long"));  // paused, not finished
    EXPECT_TRUE(sfx.SourcesOf(*sounds.FindSound("long")).at(0)->IsPaused());
    sounds.Resume("long");
    EXPECT_FALSE(sfx.SourcesOf(*sounds.FindSound("long")).at(0)->IsPaused());
}

TEST(SoundDiffuser, PitchVariationPicksAPitchInItsRange) {
    AudioWorld w;
    game::SoundInfo varied = Sound("short");
    varied.m_PitchVariation = 0.1f;
    w.AddBank({varied, Sound("other")});
    // No frame runs in this test, so no source is ever returned. The pool has to grow for each
    // play to get one, and Play's result can be used without a null check.
    game::SoundManager& sounds = w.Start(1, true);
    std::set<float> pitches;
    for (int i = 0; i < 40; ++i) {
        eng::AudioSource* s = w.Diffuser(EAudioType::Sfx).Play(*sounds.FindSound("short"), false);
        EXPECT_GE(s->GetPitch(), 0.9f);
        EXPECT_LE(s->GetPitch(), 1.1f);
        pitches.insert(s->GetPitch());
    }
    // More than ten different values in forty plays rule out a choice between a few fixed pitches.
    EXPECT_GT(pitches.size(), 10u);
    EXPECT_FLOAT_EQ(w.Diffuser(EAudioType::Sfx).Play(*sounds.FindSound("other"), false)->GetPitch(), 1.0f);
}

TEST(SoundDiffuser, AFadeIsHalfWayAfterHalfItsTimeAndASecondFadeStartsFromWhereItIs) {
    AudioWorld w;
    w.AddBank({Sound("long")});
    game::SoundManager& sounds = w.Start();
    game::SoundDiffuser& sfx = w.Diffuser(EAudioType::Sfx);
    eng::AudioSource* source = sfx.Play(*sounds.FindSound("long"), false);
    sounds.SetVolume("long", 0.0f, false, 2.0f);
    // The diffuser is stepped directly, so only its fades move. Thirty steps of 1/30 s are one
    // second of the two, which takes the volume from 1 to 0.5.
    for (int i = 0; i < 30; ++i) sfx.FrameStep(1.0f / 30.0f);
    EXPECT_NEAR(source->GetVolume(), 0.5f, 1e-4f);
    sounds.SetVolume("long", 1.0f, false, 1.0f);  // restarts from 0.5
    // The new fade replaces the running one, so two fades never pull at the same source.
    EXPECT_EQ(sfx.FadeCount(), 1u);
    for (int i = 0; i < 15; ++i) sfx.FrameStep(1.0f / 30.0f);
    // Half of the second fade takes 0.5 to 0.75. A start from the old fade's target of 0 would
    // give 0.5 here, and a start from full volume would give 1.
    EXPECT_NEAR(source->GetVolume(), 0.75f, 1e-4f);
    // Fifteen steps remain and twenty are run: the volume must stop at its target and the finished
    // fade must be removed.
    for (int i = 0; i < 20; ++i) sfx.FrameStep(1.0f / 30.0f);
    EXPECT_FLOAT_EQ(source->GetVolume(), 1.0f);
    EXPECT_EQ(sfx.FadeCount(), 0u);
    // At once, and remembered for later plays when asked (clamped for the sources only).
    sounds.SetVolume("long", 1.5f, true, 0.0f);
    // The source is held at 1 while the bank's entry keeps the 1.5 it was given.
    EXPECT_FLOAT_EQ(source->GetVolume(), 1.0f);
    EXPECT_FLOAT_EQ(sounds.FindSound("long")->m_Volume, 1.5f);
}

TEST(SoundDiffuser, APlayOnSourceIsTrackedWhilePlayingAndJoinsNoPool) {
    AudioWorld w;
    w.AddBank({Sound("short")});
    game::SoundManager& sounds = w.Start(1, false);
    game::SoundDiffuser& sfx = w.Diffuser(EAudioType::Sfx);
    auto* outside = w.world->CreateObject("Speaker")->AddComponent<eng::AudioSource>();
    sounds.PlayOn("short", outside, true);
    // The last argument of PlayOn asks for spatial sound, seen here as a blend of 1.
    EXPECT_FLOAT_EQ(outside->GetSpatialBlend(), 1.0f);
    EXPECT_TRUE(sounds.IsPlaying("short"));
    w.Frames(12);
    EXPECT_FALSE(outside->IsPlaying());
    EXPECT_EQ(sfx.PlayingCount(), 0u);
    // The outside source had finished too, and a count of 2 would mean that the pool had taken it
    // over and could play other sounds through it.
    EXPECT_EQ(sfx.AvailableCount(), 1u);  // only its own source
    // A destroyed outside source is simply forgotten.
    sounds.PlayOn("short", outside, false);
    // The object goes away while its sound still plays, so the diffuser has to drop the source
    // without using it.
    w.world->Destroy(&outside->GetObject());
    w.Frames(2);
    EXPECT_EQ(sfx.PlayingCount(), 0u);
}

TEST(LayeredAudioGroup, PlayingAGroupTwiceReturnsTheFirstAndReleasingStopsIt) {
    AudioWorld w;
    w.AddBank({Sound("long", EAudioType::Music), Sound("other", EAudioType::Music)});
    game::SoundManager& sounds = w.Start(1, false);
    game::SoundDiffuser& music = w.Diffuser(EAudioType::Music);
    // One sound with no sub-layer group can't be paired, so no group is made and the name "night"
    // stays free for the next call.
    EXPECT_EQ(sounds.PlayLayered("night", {"long"}, {}), nullptr);  // lengths differ
    game::LayeredAudioGroup* group = sounds.PlayLayered("night", {"long", "other"}, {"Music", "Music"});
    ASSERT_NE(group, nullptr);
    // Each layer takes one of the two sub-layer sources. The ordinary pool of one is untouched, so
    // a plain Music sound could still play beside the group.
    EXPECT_EQ(music.AvailableSubLayerCount(), 0u);
    EXPECT_EQ(music.AvailableCount(), 1u);
    // An existing name returns its group and the lists of this call are not used, so the playing
    // count stays at two.
    EXPECT_EQ(sounds.PlayLayered("night", {"other"}, {"Music"}), group);
    EXPECT_EQ(music.PlayingCount(), 2u);
    EXPECT_EQ(sounds.GetLayeredAudioGroup("night"), group);
    // A layer's index is its place in the list given to PlayLayered, and -1 stands for a sound
    // that isn't in the group.
    EXPECT_EQ(group->GetSoundIndex("other"), 1);
    EXPECT_EQ(group->GetSoundIndex("none"), -1);
    group->SetVolume("other", 0.25f, 0.0f);
    group->SetVolume(7, 0.0f, 0.0f);  // ignored
    EXPECT_FLOAT_EQ(music.SourcesOf(*sounds.FindSound("other")).at(0)->GetVolume(), 0.25f);
    // A group's volume change reaches only the layer's source; the sound's own entry in the bank
    // keeps its volume for later plays.
    EXPECT_FLOAT_EQ(sounds.FindSound("other")->m_Volume, 1.0f);
    group->Pause();
    EXPECT_TRUE(music.SourcesOf(*sounds.FindSound("long")).at(0)->IsPaused());
    group->Resume();
    sounds.ReleaseLayeredAudioGroup("night");
    EXPECT_EQ(sounds.GetLayeredAudioGroup("night"), nullptr);
    EXPECT_FALSE(sounds.IsPlaying(EAudioType::Music));
    EXPECT_EQ(music.AvailableSubLayerCount(), 2u);  // the layers' sources went back to their queue
}

TEST(SoundManager, ButtonClicksReachItAsTheUiSoundPlayer) {
    AudioWorld w;
    w.AddBank({Sound("short")});
    w.Start();
    // No frame is run before the check, so the click has to start within the call.
    game::PlayUiSound(*w.world, "short");
    EXPECT_TRUE(w.sounds->IsPlaying("short"));
    game::ISoundService* service = game::FindService<game::ISoundService>();
    ASSERT_EQ(service, static_cast<game::ISoundService*>(w.sounds));
}

}  // namespace

namespace {

// A start music that takes a few frames to make, one piece a frame.
audiotest::AudioWorld& WithSlowStartMusic(audiotest::AudioWorld& aWorld) {
    std::string error;
    EXPECT_TRUE(aWorld.engine->LoadClipDescriptions(R"({"clips": {"tune": {"length": 1, "voices": [
        {"wave": "sine", "steps": {"every": 0.1, "notes": ["A4", "C5", "E5"], "repeat": true}}]}}})", error)) << error;
    // The first piece of work uses up so small a budget, which leaves the clip unfinished during
    // the two frames that the test checks first.
    aWorld.engine->SetClipWorkPerFrame(1e-9);
    aWorld.AddBank({Sound("tune", EAudioType::Music)});
    return aWorld;
}

// Does what AudioWorld::Start does, but also names the start music, which has to be set before the
// object is activated. It stores the manager in the world so that the world's helpers still work.
game::SoundManager& StartWithMusic(audiotest::AudioWorld& aWorld) {
    eng::SceneObject* object = aWorld.world->CreateObject("SoundManager");
    object->SetActive(false);
    game::SoundManager* sounds = object->AddComponent<game::SoundManager>();
    aWorld.sounds = sounds;
    for (auto& bank : aWorld.banks) sounds->m_Banks.push_back(bank.get());
    for (int i = 0; i < game::AUDIO_TYPE_COUNT; ++i) sounds->m_SoundDiffuserList.push_back({2, false, game::AudioTypeName(i), {}});
    sounds->m_StartMusic = "tune";
    object->SetActive(true);
    return *sounds;
}

TEST(SoundManager, AStartMusicMadeOverFramesPlaysOnceMadeUnlessStoppedMeanwhile) {
    {
        AudioWorld w;
        game::SoundManager& sounds = StartWithMusic(WithSlowStartMusic(w));
        w.Frames(2);
        // Confirms that the clip is still being made; otherwise the check that nothing plays yet
        // would prove nothing.
        EXPECT_FALSE(w.engine->IsClipReady("tune"));
        EXPECT_FALSE(sounds.IsPlaying("tune"));
        // The limit of 500 frames turns a clip that is never finished into a failed check instead
        // of an endless loop.
        for (int i = 0; i < 500 && !w.engine->IsClipReady("tune"); ++i) w.Frames(1);
        // One more frame gives the manager the chance to see the finished clip and start it.
        w.Frames(1);
        EXPECT_TRUE(sounds.IsPlaying("tune"));
    }
    {
        AudioWorld w;
        game::SoundManager& sounds = StartWithMusic(WithSlowStartMusic(w));
        w.Frames(2);
        // Stopping the type must also cancel the music that is still waiting for its clip,
        // although no source is playing yet.
        sounds.Stop(EAudioType::Music);
        for (int i = 0; i < 500 && !w.engine->IsClipReady("tune"); ++i) w.Frames(1);
        // Two frames are one more than the first case needs to start the music, so a start that
        // wasn't cancelled would show.
        w.Frames(2);
        EXPECT_FALSE(sounds.IsPlaying("tune"));
    }
}

}  // namespace

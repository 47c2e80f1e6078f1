// The shipped sounds: every named audio event the game posts has a mapping to
// sounds of the sound manager's banks, and every clip of those banks is made
// from its description without clipping, DC or a click at either end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/audio/AudioEngine.h"
#include "engine/backend/headless/HeadlessAudioOutput.h"
#include "engine/scene/Template.h"
#include "game/audio/AudioEvents.h"
#include "game/audio/SOAudioBank.h"
#include "tests/game/sky/SkyTestSupport.h"

namespace {

// The sounds of the banks the shipped sound manager loads, by name, with their clips.
std::map<std::string, game::SoundInfo> ShippedSounds() {
    eng::Content& content = skytest::ShippedContent();
    const eng::Template* manager = content.FindTemplate("templates/managers/SoundManager");
    EXPECT_NE(manager, nullptr);
    // EXPECT_NE only records the failure, and an ASSERT cannot be used in a function that returns
    // a value, so the null case has to leave by hand. Callers then get an empty map.
    if (!manager) return {};
    const auto banks = eng::ReadTemplateField<std::vector<const game::SOAudioBank*>>(
        *manager->Root().FindComponent("SoundManager"), "m_Banks", content);
    // emplace keeps the first sound under a name: if two banks share a name, the later sound is
    // ignored and the tests do not look at its clip.
    std::map<std::string, game::SoundInfo> sounds;
    for (const game::SOAudioBank* bank : banks.value_or(std::vector<const game::SOAudioBank*>{}))
        for (const game::SoundInfo& sound : *bank) sounds.emplace(sound.name, sound);
    return sounds;
}

TEST(AudioContent, EveryNamedAudioEventMapsToSoundsOfTheBanks) {
    eng::Content& content = skytest::ShippedContent();
    const auto text = content.ReadText("audio/events.json");
    ASSERT_TRUE(text);
    std::string error;
    const auto table = game::AudioEventTable::FromJson(*text, error);
    ASSERT_TRUE(table) << error;
    const auto sounds = ShippedSounds();
    for (const char* event : game::audio_event::ALL) {
        const game::AudioEventAction* action = table->Find(event);
        ASSERT_NE(action, nullptr) << event << " has no mapping in content/audio/events.json";
        for (const std::string& sound : action->sounds) EXPECT_TRUE(sounds.count(sound)) << event << " plays " << sound;
    }
    // The loop above starts from the names in the code. This one starts from the table, so an
    // entry that ALL does not name is still checked for sounds missing from the banks.
    for (const auto& [event, action] : table->Actions())
        for (const std::string& sound : action.sounds) EXPECT_TRUE(sounds.count(sound)) << event << " plays " << sound;
    // The buttons' and toggles' default click.
    EXPECT_TRUE(sounds.count("sfx_ui_02_selectionbtn"));
}

TEST(AudioContent, EveryClipIsMadeSoftlyWithoutClippingDcOrClicks) {
    eng::World world{eng::WorldOptions(&skytest::ShippedContent())};
    eng::AudioEngine& engine = eng::AudioEngine::Install(world, std::make_unique<eng::HeadlessAudioOutput>());
    const auto sounds = ShippedSounds();
    // With an empty map the loop below would check nothing and the test would pass.
    ASSERT_FALSE(sounds.empty());
    for (const auto& [name, sound] : sounds) {
        SCOPED_TRACE(name);
        const eng::AudioClipPtr clip = engine.GetClip(sound.m_Clip);
        ASSERT_NE(clip, nullptr);
        const bool calibration = name.rfind("calibration_", 0) == 0;  // a full-scale test tone on purpose
        const std::size_t frames = clip->Frames();
        const int channels = clip->Channels();
        for (int c = 0; c < channels; ++c) {
            // The channels' samples are interleaved: in a stereo clip, frame 3 of channel 1 is
            // sample 3 * 2 + 1 = 7.
            auto at = [&](std::size_t i) { return clip->Sample(i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)); };
            float peak = 0, largestStep = 0;
            double sum = 0;
            for (std::size_t i = 0; i < frames; ++i) {
                peak = std::max(peak, std::abs(at(i)));
                sum += at(i);
                if (i > 0) largestStep = std::max(largestStep, std::abs(at(i) - at(i - 1)));
            }
            // The peak is compared in decibels relative to full scale 1.0: below -1 dB means a
            // peak under about 0.891, and above -30 dB means one over about 0.032. A peak of 0
            // gives minus infinity and fails the second check.
            if (!calibration) {
                EXPECT_LT(20 * std::log10(peak), -1.0) << "channel " << c;
            }
            EXPECT_GT(20 * std::log10(peak), -30.0) << "channel " << c << " is nearly silent";
            EXPECT_LT(std::abs(sum / static_cast<double>(frames)), 1e-3) << "channel " << c;
            // A loop plays its last frame right before its first, so the jump between them may be
            // at most 1.5 times the largest step inside the clip. Other clips start from and
            // return to silence, so their end frames must be near 0.
            if (sound.m_IsLooping) {
                EXPECT_LE(std::abs(at(0) - at(frames - 1)), largestStep * 1.5f) << "the loop's join";
            } else {
                EXPECT_LT(std::abs(at(0)), 1e-3f);
                EXPECT_LT(std::abs(at(frames - 1)), 1e-3f);
            }
        }
    }
}

}  // namespace

// Sounds made from descriptions: impossible ones are refused with the place
// and the reason; good ones come out at their pitch and peak, with no DC and
// no click at either end, and loops join up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSynth.h"

namespace {

// A clip's samples in [-1, 1], interleaved.
std::vector<float> Floats(const eng::AudioClip& aClip) {
    std::vector<float> out(aClip.Samples().size());
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = aClip.Sample(i);
    return out;
}

// A description that must fail, with a fragment of the error it must give. The fragment is
// searched for, so the rest of the wording may change freely.
struct BadDescription {
    const char* json;
    const char* message;  // a part of the error
};

TEST(AudioSynth, ImpossibleDescriptionsAreRefusedWithTheirReason) {
    // The rate is 48000 samples a second, so half of it, 24000 Hz, is the limit for pitches. A9
    // alone is 14080 Hz and would pass, but its partial at 4 times that is 56320 Hz. A length of
    // 0.000001 s is 0.048 of a sample, which leaves a loop nothing to repeat. The last text lacks
    // its closing brace, so it fails as JSON.
    const BadDescription cases[] = {
        {R"({"length": -1, "voices": [{"notes": ["A4"]}]})", "/length"},
        {R"({"length": 0, "voices": [{"notes": ["A4"]}]})", "more than 0"},
        {R"({"length": 0.000001, "loop": true, "voices": [{"notes": ["A4"]}]})", "at least one sample"},
        {R"({"length": 600, "voices": [{"notes": ["A4"]}]})", "/length: expected a value from 0 to 60"},
        {R"({"length": 1, "voices": [{"notes": [30000]}]})", "Nyquist"},
        {R"({"length": 1, "voices": [{"notes": ["A9"], "partials": [[4, 1]]}]})", "Nyquist"},
        {R"({"length": 1, "voices": [{"notes": ["A4"], "lowpass": 25000}]})", "/voices/0/lowpass"},
        {R"({"length": 1, "voices": [{"notes": ["H4"]}]})", "/voices/0/notes/0"},
        {R"({"length": 1, "voices": [{"notes": ["A4"], "wave": "piano"}]})", "/voices/0/wave"},
        {R"({"length": 1, "voices": [{"notes": ["A4"], "volume": 1}]})", "/voices/0/volume: unknown key"},
        {R"({"length": 1, "voices": []})", "/voices"},
        {R"({"length": 1, "voices": [{"wave": "sine"}]})", "either"},
        {R"({"length": 1, "peak": 3, "voices": [{"notes": ["A4"]}]})", "/peak"},
        {R"({"length": 60, "voices": [{"steps": {"every": 0.01, "notes": ["A4"], "repeat": true}, "length": 60}]})",
         "too many"},
        {R"({"length": 1, "voices": [{"notes": ["A4"]}])", "not a JSON"},
    };
    for (const BadDescription& c : cases) {
        // Declared inside the loop so that a message left by an earlier case cannot satisfy this
        // one.
        std::string error;
        EXPECT_EQ(eng::SynthesizeClip("bad", c.json, error), nullptr) << c.json;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.json << " gave: " << error;
    }
}

TEST(AudioSynth, NotesSoundAtTheirPitchAndPeakWithoutDcOrClicks) {
    // Pitches are equal-tempered around A4: C#5 is four semitones up, 440 * 2^(4/12) = 554.365,
    // and Bb3 eleven down, 440 * 2^(-11/12) = 233.082. A plain number is taken as hertz, and a
    // name that is not accepted gives 0.
    EXPECT_NEAR(eng::NoteFrequency("A4"), 440.0, 1e-9);
    EXPECT_NEAR(eng::NoteFrequency("C#5"), 554.365, 1e-3);
    EXPECT_NEAR(eng::NoteFrequency("Bb3"), 233.082, 1e-3);
    EXPECT_NEAR(eng::NoteFrequency("261.5"), 261.5, 1e-9);
    EXPECT_EQ(eng::NoteFrequency("A10"), 0.0);

    std::string error;
    const auto clip = eng::SynthesizeClip("tone", R"({"length": 0.5, "peak": -6, "voices": [
        {"notes": ["A4"], "attack": 0.01, "decay": 0, "sustain": 1, "release": 0.05, "length": 0.4}]})", error);
    ASSERT_NE(clip, nullptr) << error;
    ASSERT_EQ(clip->Frames(), 24000u);
    const std::vector<float> s = Floats(*clip);
    float peak = 0;
    double sum = 0;
    int rising = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        peak = std::max(peak, std::abs(s[i]));
        sum += s[i];
        // Counts upward crossings of zero, one for a cycle. 0.4 s of note and 0.05 s of release
        // make 0.45 * 440 = 198. The silent end adds none, since a crossing needs a negative
        // sample before it.
        if (i > 0 && s[i - 1] < 0 && s[i] >= 0) ++rising;
    }
    EXPECT_NEAR(20 * std::log10(peak), -6.0, 0.01);
    EXPECT_LT(std::abs(sum / static_cast<double>(s.size())), 1e-4);
    EXPECT_NEAR(rising, 0.45 * 440, 3);  // the note sounds for about 0.45 s
    EXPECT_EQ(s.front(), 0.0f);
    EXPECT_LT(std::abs(s.back()), 1e-3f);
    EXPECT_LT(std::abs(s[48]), 0.02f);  // 1 ms in: still fading in
}

TEST(AudioSynth, ALoopJoinsItsEndToItsStartAndAChordIsStereo) {
    std::string error;
    // The second chord starts at 1 s, is held for 1.2 s and releases over 0.5 s, so it ends at 2.7
    // s. The 0.7 s beyond the loop's length has to be added to its start, which the check at
    // frames 100 and 200 relies on.
    const auto loop = eng::SynthesizeClip("loop", R"({"length": 2, "loop": true, "channels": 2,
        "echo": {"delay": 0.3, "feedback": 0.4, "mix": 0.3}, "voices": [
        {"wave": "triangle", "steps": {"every": 1, "notes": [["C4", "E4"], ["G3", "D4"]]}, "length": 1.2,
         "attack": 0.1, "release": 0.5, "pan": -0.5, "lowpass": 2000}]})", error);
    ASSERT_NE(loop, nullptr) << error;
    ASSERT_EQ(loop->Channels(), 2);
    const std::vector<float> s = Floats(*loop);
    const std::size_t frames = loop->Frames();
    // The step from the last frame to the first is like any other step.
    float largestStep = 0;
    // Compares neighbouring frames of the left channel, hence the stride of 2; s[i] against s[i -
    // 1] would measure left against right.
    for (std::size_t i = 1; i < frames; ++i) largestStep = std::max(largestStep, std::abs(s[2 * i] - s[2 * (i - 1)]));
    EXPECT_LE(std::abs(s[0] - s[2 * (frames - 1)]), largestStep * 1.5f);
    // The held notes ring across the join rather than starting from silence.
    EXPECT_GT(std::abs(s[2 * 100]) + std::abs(s[2 * 200]), 1e-4f);
    // Panned left: the left side is louder.
    double left = 0, right = 0;
    for (std::size_t i = 0; i < frames; ++i) left += s[2 * i] * s[2 * i], right += s[2 * i + 1] * s[2 * i + 1];
    // These are sums of squares, so the factor of 2 is in energy, about 3 dB.
    EXPECT_GT(left, right * 2);
}

TEST(AudioSynth, NoiseIsTheSameOnEveryRun) {
    std::string error;
    const char* json = R"({"length": 0.1, "voices": [{"wave": "noise", "highpass": 2000}]})";
    // Two separate calls with the same name and text: noise drawn from a clock, or from a
    // generator carried over between calls, would make them differ.
    const auto a = eng::SynthesizeClip("hiss", json, error), b = eng::SynthesizeClip("hiss", json, error);
    ASSERT_NE(a, nullptr) << error;
    EXPECT_EQ(a->Samples(), b->Samples());
}

TEST(AudioSynth, AClipMadeAPieceAtATimeIsTheClipMadeAtOnce) {
    // Each kind of voice, filters, a chord, glide, vibrato, an echo and a loop's wrapped tail.
    const char* descriptions[] = {
        R"({"length": 0.4, "voices": [{"wave": "noise", "highpass": 2000}, {"wave": "saw", "notes": ["A3"], "lowpass": 900}]})",
        R"({"length": 1.5, "channels": 2, "loop": true, "echo": {"delay": 0.2, "feedback": 0.4, "mix": 0.3},
            "voices": [{"wave": "triangle", "steps": {"every": 0.25, "notes": [["C4", "E4"], null, "G4"]}, "length": 0.6,
                        "vibratoRate": 5, "vibratoDepth": 10, "pan": -0.5},
                       {"wave": "square", "notes": ["E3"], "glide": 2, "start": 0.3, "pan": 0.4},
                       {"wave": "sine", "partials": [[1, 1], [2.7, 0.2]], "notes": ["A5"], "arpeggio": 0.1}]})",
    };
    for (const char* json : descriptions) {
        std::string error;
        const auto whole = eng::SynthesizeClip("clip", json, error);
        ASSERT_NE(whole, nullptr) << error;
        auto pieces = eng::ClipSynthesis::Start("clip", json, error);
        ASSERT_NE(pieces, nullptr) << error;
        int steps = 0;
        // A step given 0.0 must still do some work, or this loop would never end. Clip() has to
        // stay null until a step returns true, so that a caller cannot pick up a half-made clip.
        while (!pieces->Step(0.0)) {
            EXPECT_EQ(pieces->Clip(), nullptr);
            ++steps;
        }
        // The finishing step is not counted, so more than 3 means at least five calls. Without
        // this, a Step that did the whole job at once would pass the comparison below.
        EXPECT_GT(steps, 3) << json;
        ASSERT_NE(pieces->Clip(), nullptr);
        EXPECT_EQ(pieces->Clip()->Samples(), whole->Samples()) << json;
    }
    std::string error;
    EXPECT_EQ(eng::ClipSynthesis::Start("bad", R"({"length": 0})", error), nullptr);
    EXPECT_NE(error.find("/length"), std::string::npos) << error;
}

// An FNV-1a hash of a clip's 16-bit samples (low byte first).
std::uint64_t SampleHash(const eng::AudioClip& aClip) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::int16_t sample : aClip.Samples()) {
        // The cast keeps the sample's two's-complement bits: -2 becomes 0xFFFE and is hashed as
        // 0xFE, then 0xFF, whatever the machine's byte order.
        const auto bits = static_cast<std::uint16_t>(sample);
        for (int b = 0; b < 2; ++b) hash = (hash ^ ((bits >> (8 * b)) & 0xffu)) * 1099511628211ull;
    }
    return hash;
}

// Every clip of the game, and clips that wrap a tail longer than themselves
// or fade over half their length, sample for sample as they were made when
// the synthesis kept whole-length buffers and the clips float samples: the
// hashes are of those floats rounded to 16 bits (AudioClip::ToInt16),
// recorded then.
TEST(AudioSynth, ClipsAreTheSameSamplesAsEver) {
    std::ifstream file(SKYHUNT_TEST_DATA "/../../content/audio/sounds.json");
    ASSERT_TRUE(file) << "no sounds.json";
    std::stringstream text;
    text << file.rdbuf();
    const auto clips = nlohmann::json::parse(text.str()).at("clips");
    // The first 13 names come from sounds.json and the last three are described below. A clip
    // added to the game, removed or altered in sound needs its entry here changed too.
    const std::map<std::string, std::uint64_t> expected = {
        {"calibration_tone_440", 0x37343f75d4d8ec95ull},
        {"mus_huntSky_loop", 0x97cd875e3530f066ull},
        {"mus_nightSky_loop", 0x97b0436ad3b18beeull},
        {"sfx_collectionMenu_01_btn", 0x8cbffc2804c15df8ull},
        {"sfx_collectionMenu_03_notificationPopUp", 0xe2a4a7d16c81c9c7ull},
        {"sfx_collectionMenu_03_notificationPopUp_OUT", 0x2c0a3f11c121147dull},
        {"sfx_constellationScreen_gen_transitionIN", 0x8df506b1b35f004ull},
        {"sfx_constellationScreen_gen_transitionOUT", 0xc5e33efaa9e06032ull},
        {"sfx_map_gen_findingConstellation", 0xd0aae5f9ae015b75ull},
        {"sfx_qrCodeScreen_04_countdown", 0x3276614a65150bf7ull},
        {"sfx_ui_02_selectionbtn", 0x5596689f674d684eull},
        {"sfx_ui_popup_in", 0x350c8372b7196f4cull},
        {"sfx_ui_popup_out", 0xd106ce56110ed3a3ull},
        {"long_tail_loop", 0xa3a9985e567b6ee4ull},
        {"half_faded", 0x7896c12fad19d937ull},
        {"blocks_exactly", 0xe249df379eda9bd5ull},
    };
    std::vector<std::pair<std::string, std::string>> descriptions;
    for (const auto& [name, description] : clips.items()) descriptions.emplace_back(name, description.dump());
    // The notes last 0.25 + 0.5 = 0.75 s in a loop of 0.3 s, so their tail goes round more than
    // once, even before the echo lengthens it.
    descriptions.emplace_back("long_tail_loop", R"({"length": 0.3, "channels": 2, "loop": true,
        "echo": {"delay": 0.2, "feedback": 0.8, "mix": 0.6},
        "voices": [{"wave": "saw", "notes": ["A3", "E4"], "length": 0.25, "release": 0.5, "lowpass": 2000}]})");
    descriptions.emplace_back("half_faded", R"({"length": 0.4, "fade": 0.2, "peak": -6,
        "voices": [{"wave": "square", "steps": {"every": 0.05, "notes": ["C5", null, "G5"], "repeat": true}},
                   {"wave": "noise", "gain": 0.2, "highpass": 3000}]})");
    // 0.256 s is 12288 samples, or 3 * 4096, which divides evenly into blocks of any power of two
    // up to 4096.
    descriptions.emplace_back("blocks_exactly", R"({"length": 0.256, "loop": true, "fade": 0,
        "voices": [{"wave": "triangle", "notes": ["A4"], "length": 0.3, "release": 0.5, "vibratoRate": 5, "vibratoDepth": 20}]})");
    // With the lookup in the loop this makes the match one to one: equal counts, and a hash for
    // every description, leave no recorded hash unused.
    ASSERT_EQ(descriptions.size(), expected.size());
    for (const auto& [name, description] : descriptions) {
        std::string error;
        const auto clip = eng::SynthesizeClip(name, description, error);
        ASSERT_NE(clip, nullptr) << name << ": " << error;
        ASSERT_TRUE(expected.count(name)) << name << " has no recorded hash";
        // An expectation rather than an assertion lets the loop go on, so one run reports all the
        // clips that differ, with their new hashes in the table's hexadecimal form.
        EXPECT_EQ(SampleHash(*clip), expected.at(name)) << name << " hash 0x" << std::hex << SampleHash(*clip);
    }
}

}  // namespace

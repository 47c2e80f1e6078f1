#pragma once
// A sound in memory: PCM at the engine's one sample rate, mono or stereo,
// interleaved 16-bit samples, the resolution the sound is played at (half
// the memory of floats: the music loops are megabytes each). Clips are
// immutable once made, so the audio thread reads them without locks while
// they live.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace eng {

class AudioClip {
public:
    static constexpr int SAMPLE_RATE = 48000;
    // A sample's value in [-1, 1] is its 16-bit value over this.
    static constexpr float INT16_SCALE = 32768.0f;

    // Float samples in [-1, 1] (beyond, they are clipped), interleaved when stereo; aChannels is 1 or 2.
    static std::shared_ptr<const AudioClip> FromFloat(std::string aName, int aChannels, std::span<const float> aSamples);
    // 16-bit samples, interleaved when stereo.
    static std::shared_ptr<const AudioClip> FromInt16(std::string aName, int aChannels, std::vector<std::int16_t> aSamples);
    // A float sample as a clip keeps it: times INT16_SCALE, rounded to the nearest, clipped to 16 bits (NaN is 0).
    static std::int16_t ToInt16(float aSample);

    [[nodiscard]] const std::string& Name() const { return mName; }
    [[nodiscard]] int Channels() const { return mChannels; }
    // Sample frames (one sample per channel each).
    [[nodiscard]] std::size_t Frames() const { return mSamples.size() / static_cast<std::size_t>(mChannels); }
    [[nodiscard]] double Length() const { return static_cast<double>(Frames()) / SAMPLE_RATE; }
    [[nodiscard]] const std::int16_t* Data() const { return mSamples.data(); }
    [[nodiscard]] const std::vector<std::int16_t>& Samples() const { return mSamples; }
    // Sample aIndex (interleaved) in [-1, 1].
    [[nodiscard]] float Sample(std::size_t aIndex) const { return static_cast<float>(mSamples[aIndex]) / INT16_SCALE; }

private:
    AudioClip(std::string aName, int aChannels, std::vector<std::int16_t> aSamples);
    std::string mName;
    int mChannels = 1;
    std::vector<std::int16_t> mSamples;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace eng

#pragma once
// A sound in memory: PCM at the engine's one sample rate, mono or stereo,
// interleaved float samples in [-1, 1]. Clips are immutable once made, so the
// audio thread reads them without locks while they live.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace eng {

class AudioClip {
public:
    static constexpr int SAMPLE_RATE = 48000;

    // Float samples, interleaved when stereo; aChannels is 1 or 2.
    static std::shared_ptr<const AudioClip> FromFloat(std::string aName, int aChannels, std::vector<float> aSamples);
    // 16-bit samples, interleaved when stereo; stored as float.
    static std::shared_ptr<const AudioClip> FromInt16(std::string aName, int aChannels, std::span<const std::int16_t> aSamples);

    [[nodiscard]] const std::string& Name() const { return mName; }
    [[nodiscard]] int Channels() const { return mChannels; }
    // Sample frames (one sample per channel each).
    [[nodiscard]] std::size_t Frames() const { return mSamples.size() / static_cast<std::size_t>(mChannels); }
    [[nodiscard]] double Length() const { return static_cast<double>(Frames()) / SAMPLE_RATE; }
    [[nodiscard]] const float* Data() const { return mSamples.data(); }
    [[nodiscard]] const std::vector<float>& Samples() const { return mSamples; }

private:
    AudioClip(std::string aName, int aChannels, std::vector<float> aSamples);
    std::string mName;
    int mChannels = 1;
    std::vector<float> mSamples;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace eng

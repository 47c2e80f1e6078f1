/*
 * Turns float or 16-bit samples into immutable shared clips. FromFloat converts each sample with
 * ToInt16 and hands over to FromInt16, whose checks therefore cover both ways of making a clip.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace eng {

AudioClip::AudioClip(std::string aName, int aChannels, std::vector<std::int16_t> aSamples)
    : mName(std::move(aName)), mChannels(aChannels), mSamples(std::move(aSamples)) {}

std::int16_t AudioClip::ToInt16(float aSample) {
    // Clamping lets NaN through, and casting NaN to an integer is undefined.
    if (std::isnan(aSample)) return 0;
    // 0.5 becomes 16384 and -1.0 becomes -32768, but 1.0 scales to 32768 and is held at 32767.
    return static_cast<std::int16_t>(std::clamp(std::nearbyint(aSample * INT16_SCALE), -32768.0f, 32767.0f));
}

std::shared_ptr<const AudioClip> AudioClip::FromFloat(std::string aName, int aChannels, std::span<const float> aSamples) {
    std::vector<std::int16_t> samples(aSamples.size());
    std::transform(aSamples.begin(), aSamples.end(), samples.begin(), ToInt16);
    return FromInt16(std::move(aName), aChannels, std::move(samples));
}

std::shared_ptr<const AudioClip> AudioClip::FromInt16(std::string aName, int aChannels,
                                                      std::vector<std::int16_t> aSamples) {
    // Checked first because the count is a divisor below and in Frames().
    if (aChannels != 1 && aChannels != 2) throw std::invalid_argument("an audio clip has 1 or 2 channels");
    if (aSamples.size() % static_cast<std::size_t>(aChannels) != 0)
        throw std::invalid_argument("a stereo clip needs an even number of samples");
    return std::shared_ptr<const AudioClip>(new AudioClip(std::move(aName), aChannels, std::move(aSamples)));
}

}  // namespace eng

/*
 * Builds immutable clips from float or 16-bit samples. Both ways end in FromFloat, whose checks
 * make sure that every frame is complete.
 */
#include "engine/audio/AudioClip.h"

#include <cassert>
#include <stdexcept>

namespace eng {

AudioClip::AudioClip(std::string aName, int aChannels, std::vector<float> aSamples)
    : mName(std::move(aName)), mChannels(aChannels), mSamples(std::move(aSamples)) {}

std::shared_ptr<const AudioClip> AudioClip::FromFloat(std::string aName, int aChannels, std::vector<float> aSamples) {
    // Tested first because the next check divides by the channel count.
    if (aChannels != 1 && aChannels != 2) throw std::invalid_argument("an audio clip has 1 or 2 channels");
    if (aSamples.size() % static_cast<std::size_t>(aChannels) != 0)
        throw std::invalid_argument("a stereo clip needs an even number of samples");
    // The constructor is private, which make_shared could not call.
    return std::shared_ptr<const AudioClip>(new AudioClip(std::move(aName), aChannels, std::move(aSamples)));
}

std::shared_ptr<const AudioClip> AudioClip::FromInt16(std::string aName, int aChannels,
                                                      std::span<const std::int16_t> aSamples) {
    std::vector<float> samples(aSamples.size());
    // Maps -32768 to exactly -1 and 32767 to about 0.99997.
    for (std::size_t i = 0; i < aSamples.size(); ++i) samples[i] = static_cast<float>(aSamples[i]) / 32768.0f;
    return FromFloat(std::move(aName), aChannels, std::move(samples));
}

}  // namespace eng

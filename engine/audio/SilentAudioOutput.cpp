/*
 * Turns elapsed time into whole sample frames and has the mixer render them, between Open and
 * Close.
 */
#include "engine/audio/SilentAudioOutput.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/VoiceMixer.h"

namespace eng {

bool SilentAudioOutput::Open(VoiceMixer& aMixer, std::string&) {
    mMixer = &aMixer;
    mPending = 0.0;
    mFramesMixed = 0;
    return true;
}

void SilentAudioOutput::Close() { mMixer = nullptr; }

void SilentAudioOutput::OnFrame(double aSeconds) {
    if (!mMixer || !(aSeconds > 0.0)) return;
    mPending += aSeconds * AudioClip::SAMPLE_RATE;
    // A rounding guard: 1/30 s is 1600 frames, not 1599.9999.
    const auto frames = static_cast<std::size_t>(std::floor(mPending + 1e-6));
    mPending -= static_cast<double>(frames);
    // The guard may round up past what is owed: 1599.9999999 yields 1600 and a tiny negative
    // remainder.
    if (mPending < 0.0) mPending = 0.0;
    mBlock.resize(frames * VoiceMixer::CHANNELS);
    // Called even for zero frames, since Render still applies queued voice commands.
    mMixer->Render(mBlock.data(), frames);
    mFramesMixed += frames;
    OnMixed(mBlock);
}

}  // namespace eng

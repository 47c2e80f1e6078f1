/*
 * Mixes audio in step with frame time instead of a sound device. Open attaches the mixer, each
 * OnFrame renders the samples that its duration is worth, and Close ends this.
 */
#include "engine/audio/HeadlessAudioOutput.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/audio/WavWriter.h"

namespace eng {

HeadlessAudioOutput::HeadlessAudioOutput(std::string aWavPath) : mWavPath(std::move(aWavPath)) {}

HeadlessAudioOutput::~HeadlessAudioOutput() { Close(); }

bool HeadlessAudioOutput::Open(VoiceMixer& aMixer, std::string& aError) {
    if (!mWavPath.empty()) {
        mWav = std::make_unique<WavWriter>();
        // Opened before the mixer is stored, so a failed first Open leaves OnFrame idle.
        if (!mWav->Open(mWavPath, AudioClip::SAMPLE_RATE, VoiceMixer::CHANNELS, aError)) {
            mWav.reset();
            return false;
        }
    }
    mMixer = &aMixer;
    mPending = 0.0;
    mFramesMixed = 0;
    return true;
}

void HeadlessAudioOutput::Close() {
    if (mWav) mWav->Close();
    mWav.reset();
    mMixer = nullptr;
}

void HeadlessAudioOutput::OnFrame(double aSeconds) {
    // The negated test also rejects NaN, which would otherwise stay in mPending.
    if (!mMixer || !(aSeconds > 0.0)) return;
    mPending += aSeconds * AudioClip::SAMPLE_RATE;
    // A rounding guard: 1/30 s is 1600 frames, not 1599.9999.
    const auto frames = static_cast<std::size_t>(std::floor(mPending + 1e-6));
    mPending -= static_cast<double>(frames);
    // The guard can round 1599.9999995 up to 1600, leaving a tiny negative remainder.
    if (mPending < 0.0) mPending = 0.0;
    mBlock.resize(frames * VoiceMixer::CHANNELS);
    mMixer->Render(mBlock.data(), frames);
    // The flush test uses this total: with 1600-frame blocks, 48000 leaves 0 and flushes, 49600
    // leaves 1600 and doesn't.
    mFramesMixed += frames;
    if (mWav) {
        mWav->Write(mBlock.data(), mBlock.size());
        // About once a second, so a killed run still leaves a playable file.
        if (mFramesMixed % AudioClip::SAMPLE_RATE < frames) mWav->Flush();
    }
}

}  // namespace eng

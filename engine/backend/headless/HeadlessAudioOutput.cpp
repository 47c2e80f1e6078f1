/*
 * Adds an optional WAV recording to the silent device: Open makes the writer before the base
 * device opens, OnMixed appends each block, and Close finishes the file before the base closes. A
 * null mWav means nothing is recorded.
 */
#include "engine/backend/headless/HeadlessAudioOutput.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/audio/WavWriter.h"

namespace eng {

HeadlessAudioOutput::HeadlessAudioOutput(std::string aWavPath) : mWavPath(std::move(aWavPath)) {}

HeadlessAudioOutput::~HeadlessAudioOutput() { Close(); }

bool HeadlessAudioOutput::Open(VoiceMixer& aMixer, std::string& aError) {
    if (!mWavPath.empty()) {
        mWav = std::make_unique<WavWriter>();
        if (!mWav->Open(mWavPath, AudioClip::SAMPLE_RATE, VoiceMixer::CHANNELS, aError)) {
            mWav.reset();
            return false;
        }
    }
    return SilentAudioOutput::Open(aMixer, aError);
}

void HeadlessAudioOutput::Close() {
    if (mWav) mWav->Close();
    mWav.reset();
    SilentAudioOutput::Close();
}

void HeadlessAudioOutput::OnMixed(const std::vector<float>& aBlock) {
    if (!mWav) return;
    mWav->Write(aBlock.data(), aBlock.size());
    // About once a second, so a killed run still leaves a playable file.
    const std::uint64_t frames = aBlock.size() / VoiceMixer::CHANNELS;
    // True for the block that carries the total past a multiple of the rate: at 48000 a second and
    // 1600 frames a block, one block in thirty.
    if (FramesMixed() % AudioClip::SAMPLE_RATE < frames) mWav->Flush();
}

}  // namespace eng

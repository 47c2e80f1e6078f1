#pragma once
// The silent device: each frame it mixes exactly the frame's duration of
// samples (carrying fractions over, so 30 frames are 48000 samples), on the
// main thread, and can keep what it mixed in a WAV file.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace eng {

class WavWriter;

class HeadlessAudioOutput : public AudioOutput {
public:
    // aWavPath empty: mix and drop.
    explicit HeadlessAudioOutput(std::string aWavPath = {});
    ~HeadlessAudioOutput() override;

    bool Open(VoiceMixer& aMixer, std::string& aError) override;
    void Close() override;
    void OnFrame(double aSeconds) override;
    [[nodiscard]] bool IsRealTime() const override { return false; }
    [[nodiscard]] std::string Name() const override { return "headless"; }

    // Frames mixed since Open, and the last frame's samples (interleaved stereo).
    [[nodiscard]] std::uint64_t FramesMixed() const { return mFramesMixed; }
    [[nodiscard]] const std::vector<float>& LastBlock() const { return mBlock; }

private:
    std::string mWavPath;
    std::unique_ptr<WavWriter> mWav;
    VoiceMixer* mMixer = nullptr;
    double mPending = 0.0;  // sample frames owed, below one
    std::uint64_t mFramesMixed = 0;
    std::vector<float> mBlock;
};

}  // namespace eng

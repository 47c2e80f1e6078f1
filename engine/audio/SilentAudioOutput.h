#pragma once
// The silent device: each frame it mixes exactly the frame's duration of
// samples (carrying fractions over, so 30 frames are 48000 samples), on the
// main thread, so sounds keep their timing with no sound card. The audio
// engine falls back on it when a device cannot open or goes away; the
// headless backend's output (backend/headless/HeadlessAudioOutput.h) is one
// that can also keep what it mixed.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace eng {

class SilentAudioOutput : public AudioOutput {
public:
    bool Open(VoiceMixer& aMixer, std::string& aError) override;
    void Close() override;
    void OnFrame(double aSeconds) override;
    [[nodiscard]] bool IsRealTime() const override { return false; }
    // The name it had as the headless output: what log lines and checks know it by.
    [[nodiscard]] std::string Name() const override { return "headless"; }

    // Frames mixed since Open, and the last frame's samples (interleaved stereo).
    [[nodiscard]] std::uint64_t FramesMixed() const { return mFramesMixed; }
    [[nodiscard]] const std::vector<float>& LastBlock() const { return mBlock; }

protected:
    // Each frame's mixed block, as it is mixed.
    virtual void OnMixed(const std::vector<float>& aBlock) { (void)aBlock; }

private:
    VoiceMixer* mMixer = nullptr;
    double mPending = 0.0;  // sample frames owed, below one
    std::uint64_t mFramesMixed = 0;
    std::vector<float> mBlock;
};

}  // namespace eng

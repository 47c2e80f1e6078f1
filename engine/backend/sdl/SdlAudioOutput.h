#pragma once
// The desktop sound card through SDL2's audio device: 48 kHz stereo float,
// pulled by SDL's audio thread in blocks of 512 frames (10.7 ms), so the
// output adds at most about 20 ms of delay. SDL's headers stay in the .cpp.
#include <atomic>
#include <cstdint>
#include <string>

#include "engine/audio/AudioOutput.h"

namespace eng {

class SdlAudioOutput : public AudioOutput {
public:
    static constexpr int BLOCK_FRAMES = 512;

    SdlAudioOutput() = default;
    ~SdlAudioOutput() override;

    bool Open(VoiceMixer& aMixer, std::string& aError) override;
    void Close() override;
    void SetPaused(bool aPaused) override;
    [[nodiscard]] bool IsAlive() const override;
    [[nodiscard]] bool IsRealTime() const override { return true; }
    [[nodiscard]] double Latency() const override;
    [[nodiscard]] std::string Name() const override;

    // The device thread's entry: fills aBytes bytes of float stereo.
    void Fill(std::uint8_t* aStream, int aBytes);

private:
    VoiceMixer* mMixer = nullptr;
    std::uint32_t mDevice = 0;
    int mBlockFrames = BLOCK_FRAMES;
    bool mSubsystemStarted = false;
    std::string mDriver;
};

}  // namespace eng

#pragma once
// The headless sound: the silent device's mix in the frame's virtual time,
// which it can keep in a WAV file (--audio-out).
#include <memory>
#include <string>

#include "engine/audio/SilentAudioOutput.h"

namespace eng {

class WavWriter;

class HeadlessAudioOutput : public SilentAudioOutput {
public:
    // aWavPath empty: mix and drop.
    explicit HeadlessAudioOutput(std::string aWavPath = {});
    ~HeadlessAudioOutput() override;

    bool Open(VoiceMixer& aMixer, std::string& aError) override;
    void Close() override;

protected:
    void OnMixed(const std::vector<float>& aBlock) override;

private:
    std::string mWavPath;
    std::unique_ptr<WavWriter> mWav;
};

}  // namespace eng

#pragma once
// The output device behind the audio engine: a sound card driven by its own
// thread (desktop) or a silent device that mixes in the frame's virtual time
// (headless). Either pulls stereo frames from the VoiceMixer.
#include <string>

namespace eng {

class VoiceMixer;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Starts pulling audio from aMixer; false with a reason when the device cannot be used.
    virtual bool Open(VoiceMixer& aMixer, std::string& aError) = 0;
    // Stops pulling; the mixer is not touched after this returns.
    virtual void Close() = 0;
    // Main thread, once a frame, with the frame's duration in seconds.
    virtual void OnFrame(double aSeconds) { (void)aSeconds; }
    // The application went to the background (true) or came back: a device
    // thread stops pulling meanwhile, so nothing plays while the game is away.
    virtual void SetPaused(bool aPaused) { (void)aPaused; }
    // False once an opened device has gone away (unplugged, driver lost).
    [[nodiscard]] virtual bool IsAlive() const { return true; }
    // True when a device thread renders on its own (the mixer's voices end in real time).
    [[nodiscard]] virtual bool IsRealTime() const = 0;
    // The output's buffering, in seconds.
    [[nodiscard]] virtual double Latency() const { return 0.0; }
    [[nodiscard]] virtual std::string Name() const = 0;
};

}  // namespace eng

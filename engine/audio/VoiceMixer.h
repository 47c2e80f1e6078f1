#pragma once
// The audio thread's half of the engine: a fixed set of voices, each playing a
// clip with its own resampling step and stereo gains, summed into an
// interleaved stereo float buffer. The main thread changes voices only through
// the command queue; finished voices come back through the event queue. Render
// takes no lock and allocates nothing.
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SpscQueue.h"

namespace eng {

struct VoiceCommand {
    enum class Kind : std::uint8_t { Start, Update, Stop };
    Kind kind = Kind::Update;
    std::uint16_t voice = 0;
    std::uint32_t generation = 0;  // which use of the voice this command is for
    const AudioClip* clip = nullptr;  // Start only; must outlive the voice's use
    bool loop = false;
    bool paused = false;
    float pitch = 1.0f;  // playback rate: 2 plays an octave up and twice as fast
    float gainLeft = 1.0f;
    float gainRight = 1.0f;
};

// A voice that has let go of its clip: it reached the clip's end, or it was
// stopped and its fade is over. Until then the clip must stay alive.
struct VoiceFinished {
    std::uint16_t voice = 0;
    std::uint32_t generation = 0;
    bool stopped = false;
};

class VoiceMixer {
public:
    static constexpr std::size_t MAX_VOICES = 128;
    static constexpr int CHANNELS = 2;
    // A stopped voice fades out over this many frames (5 ms) instead of clicking.
    static constexpr int STOP_FADE_FRAMES = 240;

    VoiceMixer();

    // Main thread: false when the queue is full (try again next frame).
    bool Send(const VoiceCommand& aCommand) { return mCommands.Push(aCommand); }
    // Main thread: the next voice that finished, false when none.
    bool PollFinished(VoiceFinished& aOut) { return mFinished.Pop(aOut); }

    // Audio thread: applies the queued commands, then writes aFrames stereo
    // frames (2 * aFrames floats, overwriting aOut), clamped to [-1, 1].
    void Render(float* aOut, std::size_t aFrames);

    // Audio thread (or tests with no device): voices now sounding.
    [[nodiscard]] std::size_t ActiveVoices() const;

private:
    struct Voice {
        const AudioClip* clip = nullptr;
        std::uint32_t generation = 0;
        double position = 0.0;  // in clip frames
        float pitch = 1.0f;
        float gainLeft = 0.0f, gainRight = 0.0f;          // now
        float targetLeft = 0.0f, targetRight = 0.0f;      // reached by the end of the next block
        bool loop = false;
        bool paused = false;
        int stopFade = -1;  // frames left of the stop fade; -1 when not stopping
    };

    void Apply(const VoiceCommand& aCommand);
    // Mixes one voice into aOut; false when it ended.
    bool MixVoice(Voice& aVoice, float* aOut, std::size_t aFrames);

    std::array<Voice, MAX_VOICES> mVoices{};
    SpscQueue<VoiceCommand> mCommands;
    SpscQueue<VoiceFinished> mFinished;
};

}  // namespace eng

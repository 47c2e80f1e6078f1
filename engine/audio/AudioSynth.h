#pragma once
// Sounds made from short authored descriptions instead of recorded files:
// voices of oscillators (sine with partials, triangle, square, saw) or noise,
// each with an ADSR envelope, filters, detune, glide and vibrato, playing a
// chord, an arpeggio or a sequence of steps; then an optional echo, DC removal,
// peak normalisation and short fades (or a seamless wrap for loops).
// content/audio/README.md describes the format.
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace eng {

// Longest clip a description may ask for, in seconds.
inline constexpr double MAX_SYNTH_SECONDS = 60.0;

// Renders one description (a JSON object); none with the problem in aError
// (named by a JSON pointer inside the description).
AudioClipPtr SynthesizeClip(std::string aName, std::string_view aDescriptionJson, std::string& aError);

// One clip made a piece at a time, so a long one can be spread over frames.
class ClipSynthesis {
public:
    // Reads and checks the description; none with the problem in aError.
    static std::unique_ptr<ClipSynthesis> Start(std::string aName, std::string_view aDescriptionJson, std::string& aError);
    ~ClipSynthesis();
    ClipSynthesis(const ClipSynthesis&) = delete;
    ClipSynthesis& operator=(const ClipSynthesis&) = delete;

    // Works for about aSeconds (at least one piece); true once the clip is made.
    bool Step(double aSeconds);
    [[nodiscard]] bool Done() const;
    // The clip once made, else none.
    [[nodiscard]] AudioClipPtr Clip() const;

private:
    ClipSynthesis();
    struct State;
    std::unique_ptr<State> mState;
};

// A note name ("A4", "C#5", "Bb3") or a number of hertz as text, in hertz; 0 when unreadable.
double NoteFrequency(std::string_view aNote);

}  // namespace eng

#include "engine/audio/AudioSynth.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <set>
#include <span>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {
namespace {

using nlohmann::json;

constexpr double SR = AudioClip::SAMPLE_RATE;
constexpr double NYQUIST = SR / 2.0;
constexpr double TWO_PI = 2.0 * std::numbers::pi;
// Sum of all note lengths against the clip's length: more is a runaway description.
constexpr double MAX_NOTE_LOAD = 96.0;

// Puts the JSON path in front of the problem, as in "/voices/0/gain: expected a number", so Start
// can pass what() on as it is.
struct SynthError : std::runtime_error {
    SynthError(const std::string& aWhere, const std::string& aWhat) : std::runtime_error(aWhere + ": " + aWhat) {}
};

// Reads an object's keys with range checks, and rejects keys it did not read.
class Reader {
public:
    // Holds a reference to aObject, so the parsed document must outlive the Reader.
    Reader(const json& aObject, std::string aPath) : mObject(aObject), mPath(std::move(aPath)) {
        if (!mObject.is_object()) throw SynthError(Where(), "expected an object");
    }
    std::string Where(std::string_view aKey = {}) const {
        // The root has an empty path: alone it prints as "/", and with a key it gives "/length"
        // rather than "//length".
        return aKey.empty() ? (mPath.empty() ? "/" : mPath) : mPath + "/" + std::string(aKey);
    }
    bool Has(const char* aKey) {
        // Marks the key as known even when it is absent; Finish relies on these marks.
        mUsed.insert(aKey);
        return mObject.contains(aKey);
    }
    const json& Get(const char* aKey) {
        mUsed.insert(aKey);
        // at() throws when the key is missing, so callers ask Has first. The result refers into
        // the document and is not a copy.
        return mObject.at(aKey);
    }
    double Number(const char* aKey, double aDefault, double aMin, double aMax) {
        // The default skips the range check, so it may lie outside aMin and aMax. Both limits
        // themselves are accepted values.
        if (!Has(aKey)) return aDefault;
        const json& v = mObject.at(aKey);
        if (!v.is_number()) throw SynthError(Where(aKey), "expected a number");
        const double d = v.get<double>();
        if (!std::isfinite(d) || d < aMin || d > aMax)
            throw SynthError(Where(aKey), "expected a value from " + Text(aMin) + " to " + Text(aMax) + ", not " + Text(d));
        return d;
    }
    bool Bool(const char* aKey, bool aDefault) {
        if (!Has(aKey)) return aDefault;
        if (!mObject.at(aKey).is_boolean()) throw SynthError(Where(aKey), "expected true or false");
        return mObject.at(aKey).get<bool>();
    }
    // Call this after the last key has been asked for, since a key first read later would be
    // reported as unknown. It makes a misspelt optional key an error instead of a silent default.
    void Finish() const {
        for (const auto& [key, value] : mObject.items())
            if (!mUsed.count(key)) throw SynthError(Where(key), "unknown key");
    }
    static std::string Text(double aValue) {
        // to_string writes six decimals: "0.125000" becomes "0.125", and "24000.000000" becomes
        // "24000." and then loses its point.
        std::string s = std::to_string(aValue);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }

private:
    const json& mObject;
    std::string mPath;
    std::set<std::string, std::less<>> mUsed;
};

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// A start time in seconds from the beginning of the clip and a pitch in hertz, which is 0 for
// noise.
struct Note {
    double start = 0.0;
    double frequency = 0.0;
};

// Times are in seconds, detune and vibratoDepth in cents, and vibratoRate and the two cutoffs in
// hertz, where a cutoff of 0 means no filter. glide is the frequency ratio reached at the end of
// the held part, so 2 rises an octave.
struct Voice {
    Wave wave = Wave::Sine;
    std::vector<std::pair<double, double>> partials{{1.0, 1.0}};  // ratio, gain (sine only)
    double gain = 0.5, pan = 0.0;
    double attack = 0.01, decay = 0.1, sustain = 0.7, release = 0.2, hold = 0.0;
    double detune = 0.0, glide = 1.0, vibratoRate = 0.0, vibratoDepth = 0.0;
    double lowpass = 0.0, highpass = 0.0;
    std::vector<Note> notes;
};

// White noise that is the same on every run for the same clip.
class Noise {
public:
    // The shifts and xors in Next would keep a state of 0 at 0 for good, so a zero seed becomes 1.
    explicit Noise(std::uint32_t aSeed) : mState(aSeed ? aSeed : 1u) {}
    double Next() {
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        // The state is never 0, so the result lies strictly between -1 and 1.
        return static_cast<double>(mState) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t mState;
};

// The fractional part of a phase that is never negative (a cast is much
// cheaper than floor on a baseline x86-64 build).
double Fraction(double aPhase) { return aPhase - static_cast<double>(static_cast<std::int64_t>(aPhase)); }

// sin(2 pi x) for x in cycles, from a table with linear interpolation (error
// below 1e-6, far under 16-bit resolution): the synthesis spends its time here.
double SinCycles(double aCycles) {
    constexpr int SIZE = 4096;
    static const std::vector<double> table = [] {
        // One entry more than SIZE, so that table[i + 1] exists for the last interval, where i is
        // 4095.
        std::vector<double> t(SIZE + 1);
        for (int i = 0; i <= SIZE; ++i) t[static_cast<std::size_t>(i)] = std::sin(TWO_PI * i / SIZE);
        return t;
    }();
    const double x = Fraction(aCycles) * SIZE;
    const auto i = static_cast<std::size_t>(x);
    const double f = x - static_cast<double>(i);
    return table[i] + (table[i + 1] - table[i]) * f;
}

std::uint32_t HashName(std::string_view aName) {
    std::uint32_t h = 2166136261u;
    // The cast to unsigned keeps the hash the same whether or not the platform's char is signed; a
    // name with bytes above 127 would otherwise seed different noise.
    for (char c : aName) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return h;
}

// The band-limiting correction for the steps of square and saw waves.
double PolyBlep(double aPhase, double aStep) {
    // Just after the step: with aStep 0.01 and phase 0.005, t is 0.5 and the correction -0.25. At
    // phase 0 it is -1, which pulls a square's +1 down to 0, the middle of its jump.
    if (aPhase < aStep) {
        const double t = aPhase / aStep;
        return t + t - t * t - 1.0;
    }
    // Just before the step, the mirror image: phase 0.995 with the same aStep gives t = -0.5 and
    // +0.25.
    if (aPhase > 1.0 - aStep) {
        const double t = (aPhase - 1.0) / aStep;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double ReadFrequency(const json& aValue, const std::string& aWhere) {
    double f = 0.0;
    if (aValue.is_number()) f = aValue.get<double>();
    else if (aValue.is_string()) f = NoteFrequency(aValue.get<std::string>());
    else throw SynthError(aWhere, "expected a note name such as \"A4\" or a frequency in hertz");
    // NoteFrequency answers 0 for text it cannot read, so bad names end up here together with zero
    // and negative numbers. The negated test catches NaN as well.
    if (!(f > 0.0) || !std::isfinite(f)) throw SynthError(aWhere, "not a note or a positive frequency");
    if (f >= NYQUIST) throw SynthError(aWhere, Reader::Text(f) + " Hz is above the Nyquist frequency of 24000 Hz");
    return f;
}

// Reads and checks one voice. Chords, arpeggios and sequences all come out as a flat list of notes
// with absolute start times, so the rendering code does not need to tell them apart.
Voice ReadVoice(const json& aJson, const std::string& aPath, double aLength) {
    Reader r(aJson, aPath);
    Voice v;
    if (r.Has("wave")) {
        const json& w = r.Get("wave");
        const std::string name = w.is_string() ? w.get<std::string>() : "";
        if (name == "sine") v.wave = Wave::Sine;
        else if (name == "triangle") v.wave = Wave::Triangle;
        else if (name == "square") v.wave = Wave::Square;
        else if (name == "saw") v.wave = Wave::Saw;
        else if (name == "noise") v.wave = Wave::Noise;
        else throw SynthError(r.Where("wave"), "expected sine, triangle, square, saw or noise");
    }
    if (r.Has("partials")) {
        const json& p = r.Get("partials");
        // Relies on "wave" having been read above; with no "wave" key the voice is a sine and may
        // have partials.
        if (v.wave != Wave::Sine || !p.is_array() || p.empty())
            throw SynthError(r.Where("partials"), "a sine voice's list of [ratio, gain] pairs");
        // Drops the default single partial [1, 1], so the list has to name the fundamental itself
        // if it is wanted.
        v.partials.clear();
        for (std::size_t i = 0; i < p.size(); ++i) {
            if (!p[i].is_array() || p[i].size() != 2 || !p[i][0].is_number() || !p[i][1].is_number() ||
                !(p[i][0].get<double>() > 0.0))
                throw SynthError(r.Where("partials") + "/" + std::to_string(i), "expected [ratio above 0, gain]");
            v.partials.emplace_back(p[i][0].get<double>(), p[i][1].get<double>());
        }
    }
    v.gain = r.Number("gain", 0.5, 0.0, 4.0);
    v.pan = r.Number("pan", 0.0, -1.0, 1.0);
    v.attack = r.Number("attack", 0.01, 0.0, MAX_SYNTH_SECONDS);
    v.decay = r.Number("decay", 0.1, 0.0, MAX_SYNTH_SECONDS);
    v.sustain = r.Number("sustain", 0.7, 0.0, 1.0);
    v.release = r.Number("release", 0.2, 0.0, MAX_SYNTH_SECONDS);
    v.detune = r.Number("detune", 0.0, -1200.0, 1200.0);
    v.glide = r.Number("glide", 1.0, 0.125, 8.0);
    v.vibratoRate = r.Number("vibratoRate", 0.0, 0.0, 40.0);
    v.vibratoDepth = r.Number("vibratoDepth", 0.0, 0.0, 200.0);
    // The very wide upper limit lets a high cutoff through to the check below, whose message names
    // the Nyquist frequency.
    v.lowpass = r.Number("lowpass", 0.0, 0.0, 1e9);
    v.highpass = r.Number("highpass", 0.0, 0.0, 1e9);
    for (const auto& [key, cutoff] : {std::pair{"lowpass", v.lowpass}, std::pair{"highpass", v.highpass}})
        if (cutoff >= NYQUIST)
            throw SynthError(r.Where(key), Reader::Text(cutoff) + " Hz is above the Nyquist frequency of 24000 Hz");
    const double start = r.Number("start", 0.0, 0.0, aLength);

    // What the voice plays: notes (each a note or a chord), together or as an
    // arpeggio, or the steps of a sequence (a note, a chord or null for a rest).
    auto addEntry = [&](const json& aEntry, const std::string& aWhere, double aAt) {
        if (aEntry.is_null()) return;
        // Noise has no pitch, so any entry other than null, even a chord, is one burst and its
        // content is not read.
        if (v.wave == Wave::Noise) {
            v.notes.push_back({aAt, 0.0});
            return;
        }
        if (aEntry.is_array()) {
            for (std::size_t i = 0; i < aEntry.size(); ++i)
                v.notes.push_back({aAt, ReadFrequency(aEntry[i], aWhere + "/" + std::to_string(i))});
        } else {
            v.notes.push_back({aAt, ReadFrequency(aEntry, aWhere)});
        }
    };
    // Holds the note so that its release ends with the clip: for a 2 s clip, start 0.5 and release
    // 0.2, the hold is 1.3 s. It stops at 0 when the release alone is too long.
    double defaultHold = std::max(0.0, aLength - start - v.release);
    const bool hasNotes = r.Has("notes"), hasSteps = r.Has("steps");
    // Equal flags mean both keys or neither. Noise is let through, since it can sound with no list
    // at all.
    if (hasNotes == hasSteps && v.wave != Wave::Noise)
        throw SynthError(r.Where(), "a voice plays either \"notes\" or \"steps\"");
    if (hasNotes) {
        const json& notes = r.Get("notes");
        if (!notes.is_array()) throw SynthError(r.Where("notes"), "expected a list of notes");
        // With start 0 and arpeggio 0.1, the entries begin at 0, 0.1 and 0.2 s; with 0 they sound
        // together.
        const double arpeggio = r.Number("arpeggio", 0.0, 0.0, aLength);
        for (std::size_t i = 0; i < notes.size(); ++i)
            addEntry(notes[i], r.Where("notes") + "/" + std::to_string(i), start + arpeggio * static_cast<double>(i));
    } else if (hasSteps) {
        Reader s(r.Get("steps"), r.Where("steps"));
        const double every = s.Number("every", 0.25, 0.01, aLength);
        const bool repeat = s.Bool("repeat", false);
        if (!s.Has("notes") || !s.Get("notes").is_array())
            throw SynthError(s.Where("notes"), "expected a list of steps (a note, a chord or null)");
        const json& steps = s.Get("notes");
        s.Finish();
        double at = start;
        // An empty list must not enter the loop, since with repeat set the time would never move
        // on. In a 1 s clip with every 0.25, two repeated steps start at 0, 0.25, 0.5 and 0.75 s.
        for (std::size_t round = 0; at < aLength && !steps.empty(); ++round) {
            for (std::size_t i = 0; i < steps.size() && at < aLength; ++i, at += every)
                addEntry(steps[i], s.Where("notes") + "/" + std::to_string(i), at);
            if (!repeat) break;
        }
        // Leaves a small gap before the next step's start: 0.225 s held out of 0.25 s. The release
        // then sounds into the gap and beyond.
        defaultHold = every * 0.9;
    } else {
        v.notes.push_back({start, 0.0});  // a noise burst
    }
    // Read this late because its default depends on whether the voice has notes or steps.
    v.hold = r.Number("length", defaultHold, 0.0, MAX_SYNTH_SECONDS);
    r.Finish();

    // The highest frequency any note reaches must stay below Nyquist.
    double topRatio = 0.0;
    for (const auto& p : v.partials) topRatio = std::max(topRatio, p.first);
    // The other waves are checked by their fundamental alone, as they use no partials.
    if (v.wave != Wave::Sine) topRatio = 1.0;
    // The worst case of all pitch changes together: detune 100, vibratoDepth 50 and glide 2 give
    // 2^(150/1200) * 2, about 2.18. A downward glide counts as 1 because the note begins at its
    // full pitch.
    const double swing = std::pow(2.0, (std::abs(v.detune) + v.vibratoDepth) / 1200.0) * std::max(1.0, v.glide);
    for (const Note& n : v.notes)
        if (n.frequency * topRatio * swing >= NYQUIST)
            throw SynthError(aPath, "a note reaches " + Reader::Text(n.frequency * topRatio * swing) +
                                        " Hz, above the Nyquist frequency of 24000 Hz");
    return v;
}

// The ADSR envelope with its divisions done once: level at t seconds into a note.
struct Envelope {
    // Zero-length stages get a factor of 0 instead of a division by zero; Held skips those stages
    // anyway, because their time range is empty.
    explicit Envelope(const Voice& aVoice)
        : attack(aVoice.attack), decayEnd(aVoice.attack + aVoice.decay), sustain(aVoice.sustain), hold(aVoice.hold),
          invAttack(aVoice.attack > 0 ? 1.0 / aVoice.attack : 0.0), decaySlope(aVoice.decay > 0 ? (1.0 - aVoice.sustain) / aVoice.decay : 0.0),
          invRelease(aVoice.release > 0 ? 1.0 / aVoice.release : 0.0) {
        // The release starts from the level actually reached, so a note let go during its attack
        // does not jump up to the sustain level.
        atHold = Held(hold);
    }
    double Held(double aT) const {
        if (aT < attack) return aT * invAttack;
        // With attack 0.01, decay 0.1 and sustain 0.7 the slope is 3 per second, so at 0.06 s the
        // level is 1 - 0.05 * 3 = 0.85.
        if (aT < decayEnd) return 1.0 - (aT - attack) * decaySlope;
        return sustain;
    }
    double operator()(double aT) const {
        if (aT < hold) return Held(aT);
        if (invRelease == 0.0) return 0.0;
        // The release falls as a square: halfway through, x is 0.5 and a quarter of atHold is
        // left. The cap keeps the level at 0 afterwards, where the square would rise again.
        const double x = std::min(1.0, (aT - hold) * invRelease);
        return atHold * (1.0 - x) * (1.0 - x);
    }
    double attack, decayEnd, sustain, hold, invAttack, decaySlope, invRelease, atHold = 0.0;
};

// A clip's samples are made a block at a time, every voice and the echo, and
// no whole-length buffer but the clip's own samples.
constexpr std::size_t BLOCK = 4096;

// One note part way through: what it carries from one block to the next. Each
// note keeps its own time into the note, summed the same way for every note,
// so its envelope and vibrato are those of any other note at that sample.
struct NoteRun {
    std::size_t first = 0, count = 0, done = 0;
    double phase = 0.0, glided = 0.0, t = 0.0;  // phase in cycles, t in seconds into the note
    Noise noise{1u};
};

// The next samples of one note added into aOut (its first at aOut[0]): aLevels
// and aVibrato (the frequency factor, null without vibrato) are the values
// for these samples' times into the note, which the notes of a chord share.
template <Wave W>
void RenderNote(const Voice& aVoice, const double* aLevels, const double* aVibrato, double aHoldFrames,
                double aGlideStep, NoteRun& aRun, double* aOut, std::size_t aCount) {
    double phase = aRun.phase, glided = aRun.glided;
    const bool glides = aGlideStep != 1.0;
    for (std::size_t j = 0, k = aRun.done; j < aCount; ++j, ++k) {
        if constexpr (W == Wave::Noise) {
            aOut[j] += aRun.noise.Next() * aLevels[j];
        } else {
            if (glides && static_cast<double>(k) < aHoldFrames) glided *= aGlideStep;
            const double f = aVibrato ? glided * aVibrato[j] : glided;
            const double step = f * (1.0 / SR);
            double s;
            if constexpr (W == Wave::Sine) {
                s = 0.0;
                for (const auto& [ratio, gain] : aVoice.partials) s += gain * SinCycles(phase * ratio);
            } else if constexpr (W == Wave::Triangle) {
                s = 4.0 * std::abs(Fraction(phase + 0.5) - 0.5) - 1.0;
            } else if constexpr (W == Wave::Square) {
                const double p = Fraction(phase);
                s = (p < 0.5 ? 1.0 : -1.0) + PolyBlep(p, step) - PolyBlep(std::fmod(p + 0.5, 1.0), step);
            } else {
                const double p = Fraction(phase);
                s = 2.0 * p - 1.0 - PolyBlep(p, step);
            }
            phase += step;
            if (phase > 1e6) phase = Fraction(phase);
            aOut[j] += s * aLevels[j];
        }
    }
    aRun.phase = phase;
    aRun.glided = glided;
    aRun.done += aCount;
}

// The two-pole filter's memory between blocks.
struct BiquadState {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// A two-pole filter (the audio cookbook's low- and high-pass, Q = 0.707) run
// over the next samples, carrying aState on.
void Biquad(std::span<double> aBuffer, double aCutoff, bool aHighPass, BiquadState& aState) {
    const double w = TWO_PI * aCutoff / SR;
    const double alpha = std::sin(w) / (2.0 * 0.70710678);
    const double c = std::cos(w);
    double b0, b1, b2;
    if (aHighPass) {
        b0 = (1.0 + c) / 2.0;
        b1 = -(1.0 + c);
        b2 = b0;
    } else {
        b0 = (1.0 - c) / 2.0;
        b1 = 1.0 - c;
        b2 = b0;
    }
    const double a0 = 1.0 + alpha, a1 = -2.0 * c, a2 = 1.0 - alpha;
    auto [x1, x2, y1, y2] = aState;
    for (double& s : aBuffer) {
        const double y = (b0 * s + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2) / a0;
        x2 = x1;
        x1 = s;
        y2 = y1;
        y1 = y;
        s = y;
    }
    aState = {x1, x2, y1, y2};
}

// One voice as it plays: its notes part way through and its filters' memory.
struct VoicePlay {
    Envelope envelope;
    double detune = 1.0, holdFrames = 1.0, glideStep = 1.0, vibratoSwing = 0.0, gainLeft = 1.0, gainRight = 1.0;
    std::size_t touched = 0;  // the first sample any note reaches
    std::vector<NoteRun> notes;
    BiquadState highpass, lowpass;
    std::vector<double> levels, vibrato;  // for the notes at one time into them, a block long

    // aNoise is the clip's one noise source, drawn by the noise notes in turn.
    VoicePlay(const Voice& aVoice, std::size_t aTotal, int aChannels, Noise& aNoise) : envelope(aVoice) {
        detune = std::pow(2.0, aVoice.detune / 1200.0);
        const auto count = static_cast<std::size_t>(std::ceil((aVoice.hold + aVoice.release) * SR));
        // Glide as a steady ratio per sample over the held part; vibrato as a
        // small swing (cents are near enough linear at these depths).
        holdFrames = std::max(1.0, aVoice.hold * SR);
        glideStep = aVoice.glide != 1.0 ? std::pow(aVoice.glide, 1.0 / holdFrames) : 1.0;
        if (aVoice.wave != Wave::Noise) vibratoSwing = std::pow(2.0, aVoice.vibratoDepth / 1200.0) - 1.0;
        // Equal power, with the middle at full level on both sides.
        const double angle = (aVoice.pan + 1.0) * std::numbers::pi / 4.0;
        gainLeft = aChannels == 2 ? std::cos(angle) * std::numbers::sqrt2 : 1.0;
        gainRight = aChannels == 2 ? std::sin(angle) * std::numbers::sqrt2 : 1.0;
        touched = aTotal;
        for (const Note& note : aVoice.notes) {
            NoteRun run;
            run.first = static_cast<std::size_t>(std::llround(note.start * SR));
            run.count = std::min(count, aTotal > run.first ? aTotal - run.first : 0);
            if (run.count == 0) continue;
            run.glided = note.frequency * detune;
            touched = std::min(touched, run.first);
            if (aVoice.wave == Wave::Noise) {
                run.noise = aNoise;
                for (std::size_t k = 0; k < run.count; ++k) aNoise.Next();
            }
            notes.push_back(run);
        }
    }

    // Adds this voice's samples [aBegin, aBegin + aBuffer.size()) into aLeft and aRight, aBuffer as scratch.
    void Mix(const Voice& aVoice, std::size_t aBegin, std::span<double> aBuffer, double* aLeft, double* aRight) {
        const std::size_t end = aBegin + aBuffer.size();
        // Silence before the first note stays silent through the filters.
        if (end <= touched) return;
        const std::size_t from = std::max(aBegin, touched);
        std::span<double> sounding = aBuffer.subspan(from - aBegin);
        std::fill(sounding.begin(), sounding.end(), 0.0);
        levels.resize(aBuffer.size());
        if (vibratoSwing > 0.0) vibrato.resize(aBuffer.size());
        std::size_t sharedFrom = 0, sharedDone = SIZE_MAX, sharedCount = 0;
        double sharedT = 0.0;
        for (NoteRun& run : notes) {
            const std::size_t a = std::max(from, run.first + run.done), b = std::min(end, run.first + run.count);
            if (a >= b) continue;
            // A chord's notes are at the same time into them: their envelope and vibrato are made once.
            if (a != sharedFrom || run.done != sharedDone || b - a != sharedCount) {
                sharedFrom = a;
                sharedDone = run.done;
                sharedCount = b - a;
                double t = run.t;
                for (std::size_t j = 0; j < sharedCount; ++j, t += 1.0 / SR) {
                    levels[j] = envelope(t);
                    if (vibratoSwing > 0.0) vibrato[j] = 1.0 + vibratoSwing * SinCycles(aVoice.vibratoRate * t);
                }
                sharedT = t;
            }
            run.t = sharedT;
            double* out = aBuffer.data() + (a - aBegin);
            const double* vib = vibratoSwing > 0.0 ? vibrato.data() : nullptr;
            const std::size_t n = b - a;
            switch (aVoice.wave) {
                case Wave::Noise: RenderNote<Wave::Noise>(aVoice, levels.data(), nullptr, holdFrames, glideStep, run, out, n); break;
                case Wave::Sine: RenderNote<Wave::Sine>(aVoice, levels.data(), vib, holdFrames, glideStep, run, out, n); break;
                case Wave::Triangle: RenderNote<Wave::Triangle>(aVoice, levels.data(), vib, holdFrames, glideStep, run, out, n); break;
                case Wave::Square: RenderNote<Wave::Square>(aVoice, levels.data(), vib, holdFrames, glideStep, run, out, n); break;
                case Wave::Saw: RenderNote<Wave::Saw>(aVoice, levels.data(), vib, holdFrames, glideStep, run, out, n); break;
            }
        }
        if (aVoice.highpass > 0.0) Biquad(sounding, aVoice.highpass, true, highpass);
        if (aVoice.lowpass > 0.0) Biquad(sounding, aVoice.lowpass, false, lowpass);
        for (std::size_t i = from; i < end; ++i) {
            aLeft[i - aBegin] += aBuffer[i - aBegin] * aVoice.gain * gainLeft;
            aRight[i - aBegin] += aBuffer[i - aBegin] * aVoice.gain * gainRight;
        }
    }
};

// A feedback echo on one channel, a block at a time: the last delay's worth
// of the dry and the wet signal is all it keeps.
struct Echo {
    std::size_t delay = 0, at = 0;
    double feedback = 0.0, mix = 0.0;
    std::vector<double> dry, wet;

    void Start(std::size_t aDelay, double aFeedback, double aMix) {
        delay = aDelay;
        feedback = aFeedback;
        mix = aMix;
        dry.assign(delay, 0.0);
        wet.assign(delay, 0.0);
    }
    void Run(std::span<double> aChannel) {
        for (double& s : aChannel) {
            const std::size_t slot = at % delay;
            const double w = at >= delay ? dry[slot] + feedback * wet[slot] : 0.0;
            dry[slot] = s;
            wet[slot] = w;
            s += mix * w;
            ++at;
        }
    }
};

}  // namespace

// Reads a letter, an optional # or b, an optional minus and one octave digit, or else a plain
// number in hertz. Text that fits neither gives 0, which ReadFrequency reports as an error.
double NoteFrequency(std::string_view aNote) {
    if (aNote.empty()) return 0.0;
    static constexpr int STEPS[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    // Clearing this bit turns a lower-case ASCII letter into upper case, so "a4" and "A4" are the
    // same note.
    const char letter = static_cast<char>(aNote[0] & ~0x20);
    if (letter < 'A' || letter > 'G') {
        try {
            std::size_t used = 0;
            const double hz = std::stod(std::string(aNote), &used);
            // The whole text has to be a number: "440" is accepted, but "440Hz" gives 0.
            return used == aNote.size() ? hz : 0.0;
        } catch (const std::exception&) {
            return 0.0;
        }
    }
    int semitone = STEPS[letter - 'A'];
    std::size_t i = 1;
    if (i < aNote.size() && aNote[i] == '#') ++semitone, ++i;
    else if (i < aNote.size() && aNote[i] == 'b') --semitone, ++i;
    bool negative = false;
    if (i < aNote.size() && aNote[i] == '-') negative = true, ++i;
    // The digit must be the last character, so "A" and "A10" are both rejected.
    if (i + 1 != aNote.size() || aNote[i] < '0' || aNote[i] > '9') return 0.0;
    const int octave = (negative ? -1 : 1) * (aNote[i] - '0');
    // Middle C, C4, is 60, and A4 is (4 + 1) * 12 + 9 = 69, which the next line maps to 440 Hz.
    // "Bb3" gives 58, about 233.1 Hz.
    const int midi = (octave + 1) * 12 + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// The clip's whole description, read and checked, and the work done so far.
//
// No whole-length buffer of doubles is kept: the clip is made in up to three
// runs of the same blocks. The first finds each channel's lowest and highest
// sample and keeps whole only the samples that change after they are made (a
// loop's first samples, onto which its tail wraps) or that the fades shape;
// the second sums the samples in order for the mean, which a loop knows only
// once its tail has wrapped (a clip without a wrapped tail sums them in the
// first); the last writes the clip's samples. Each run after the first starts
// from a copy of the voices taken at the block where the kept samples end,
// and the level is found from the lowest and highest sample (subtracting the
// mean keeps their order), so the samples are bit for bit those of one pass
// over whole-length buffers (before they are rounded to the clip's 16 bits).
struct ClipSynthesis::State {
    enum class Stage { Voices, Level, Sum, Write, Done };

    // The voices and echoes part way through the clip, and the samples mixed so far.
    struct Run {
        std::vector<VoicePlay> plays;
        Echo echoes[2];
        std::size_t made = 0;
    };

    std::string name;
    double length = 1.0, peakDb = -3.0, fade = 0.005;
    int channels = 1;
    bool loop = false;
    double echoDelay = 0.0, echoFeedback = 0.0, echoMix = 0.0;
    std::vector<Voice> voices;
    std::size_t frames = 0, total = 0;
    Noise noise{1u};

    Stage stage = Stage::Voices;
    Run run, rewind;  // rewind: the run as it stood at sample rewindAt, a block's start
    std::size_t rewindAt = 0;
    std::vector<double> buffer, block[2];
    std::size_t head = 0;        // samples [0, head) are kept whole: a loop's wrapped start or a fade-in
    std::size_t fadeFrames = 0;  // a clip's fade in and out, each this long; none for a loop
    std::vector<double> kept[2], fadeOut[2];  // per channel: [0, head) and [frames - fadeFrames, frames)
    double low[2]{}, high[2]{};  // over the samples not kept
    double sum[2]{}, mean[2]{}, scale = 0.0;
    std::vector<std::int16_t> samples;
    AudioClipPtr clip;

    // One piece of work: the voices' set-up, one block of a run, or a run's end.
    void Piece();
    // Mixes the run's next block into block[0] and block[1]; its sample count.
    std::size_t MixBlock();
    void Level();
    void Sum();
    void Write();
    // The mean, the peak and the scale, once the levels and the sums are in.
    void FindScale();
    // A fade's gain aFrom samples from the clip's nearer end.
    [[nodiscard]] double FadeGain(std::size_t aFrom) const {
        return 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(aFrom) / static_cast<double>(fadeFrames));
    }
    // Sample aIndex of aChannel less the mean, faded in or out.
    [[nodiscard]] double Shaped(int aChannel, std::size_t aIndex, double aValue) const {
        double s = aValue - mean[aChannel];
        if (aIndex < fadeFrames) s *= FadeGain(aIndex);
        else if (aIndex >= frames - fadeFrames) s *= FadeGain(frames - 1 - aIndex);
        return s;
    }
};

void ClipSynthesis::State::Piece() {
    switch (stage) {
        case Stage::Voices:
            for (const Voice& v : voices) run.plays.emplace_back(v, total, channels, noise);
            if (echoMix > 0.0) {
                const auto delay = static_cast<std::size_t>(echoDelay * SR);
                run.echoes[0].Start(delay, echoFeedback, echoMix);
                // A little longer on the right for width.
                run.echoes[1].Start(channels == 2 ? static_cast<std::size_t>(echoDelay * 1.5 * SR) : delay,
                                    echoFeedback, echoMix);
            }
            if (!loop && fade > 0.0) fadeFrames = std::min(frames / 2, static_cast<std::size_t>(fade * SR));
            head = loop ? std::min(frames, total - frames) : fadeFrames;
            rewindAt = head / BLOCK * BLOCK;
            for (int c = 0; c < 2; ++c) {
                kept[c].assign(head, 0.0);
                fadeOut[c].assign(fadeFrames, 0.0);
                block[c].resize(BLOCK);
                low[c] = std::numeric_limits<double>::infinity();
                high[c] = -std::numeric_limits<double>::infinity();
            }
            buffer.resize(BLOCK);
            stage = Stage::Level;
            break;
        case Stage::Level: Level(); break;
        case Stage::Sum: Sum(); break;
        case Stage::Write: Write(); break;
        case Stage::Done: break;
    }
}

std::size_t ClipSynthesis::State::MixBlock() {
    const std::size_t count = std::min(BLOCK, total - run.made);
    std::span<double> l(block[0].data(), count), r(block[1].data(), count);
    std::fill(l.begin(), l.end(), 0.0);
    std::fill(r.begin(), r.end(), 0.0);
    for (std::size_t i = 0; i < voices.size(); ++i)
        run.plays[i].Mix(voices[i], run.made, std::span<double>(buffer.data(), count), l.data(), r.data());
    if (echoMix > 0.0) {
        run.echoes[0].Run(l);
        run.echoes[1].Run(r);
    }
    run.made += count;
    return count;
}

void ClipSynthesis::State::Level() {
    if (run.made == rewindAt) rewind = run;
    const std::size_t begin = run.made, count = MixBlock();
    // Without a wrapped tail each sample is final as it is made.
    const bool sumsNow = total == frames;
    for (int c = 0; c < 2; ++c) {
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t i = begin + k;
            const double v = block[c][k];
            if (i >= frames) {
                kept[c][i % frames] += v;
                continue;
            }
            if (sumsNow) sum[c] += v;
            if (i < head) kept[c][i] = v;
            else if (i >= frames - fadeFrames) fadeOut[c][i - (frames - fadeFrames)] = v;
            else {
                low[c] = std::min(low[c], v);
                high[c] = std::max(high[c], v);
            }
        }
    }
    if (run.made < total) return;
    if (sumsNow) {
        FindScale();
        run = std::move(rewind);
        stage = Stage::Write;
    } else {
        for (int c = 0; c < 2; ++c)
            for (std::size_t i = 0; i < head; ++i) sum[c] += kept[c][i];
        run = rewind;
        stage = Stage::Sum;
    }
}

void ClipSynthesis::State::Sum() {
    if (run.made < frames) {
        const std::size_t begin = run.made, count = MixBlock();
        for (int c = 0; c < 2; ++c)
            for (std::size_t i = std::max(begin, head); i < std::min(begin + count, frames); ++i)
                sum[c] += block[c][i - begin];
    }
    if (run.made < frames) return;
    FindScale();
    run = std::move(rewind);
    stage = Stage::Write;
}

void ClipSynthesis::State::Write() {
    auto put = [&](int aChannel, std::size_t aIndex, double aValue) {
        samples[aIndex * static_cast<std::size_t>(channels) + static_cast<std::size_t>(aChannel)] =
            AudioClip::ToInt16(static_cast<float>(Shaped(aChannel, aIndex, aValue) * scale));
    };
    if (samples.empty()) {
        samples.resize(frames * static_cast<std::size_t>(channels));
        for (int c = 0; c < channels; ++c)
            for (std::size_t i = 0; i < head; ++i) put(c, i, kept[c][i]);
        kept[0] = {};
        kept[1] = {};
    } else {
        const std::size_t begin = run.made, count = MixBlock();
        for (int c = 0; c < channels; ++c)
            for (std::size_t i = std::max(begin, head); i < std::min(begin + count, frames); ++i)
                put(c, i, block[c][i - begin]);
    }
    if (run.made < frames) return;
    run = {};
    buffer = {};
    block[0] = {};
    block[1] = {};
    clip = AudioClip::FromInt16(std::move(name), channels, std::move(samples));
    stage = Stage::Done;
}

void ClipSynthesis::State::FindScale() {
    double peak = 0.0;
    for (int c = 0; c < 2; ++c) {
        mean[c] = sum[c] / static_cast<double>(frames);
        // Subtracting the mean rounds alike for every sample, so the samples
        // farthest from it are the lowest and the highest.
        if (low[c] <= high[c]) peak = std::max({peak, high[c] - mean[c], mean[c] - low[c]});
        for (std::size_t i = 0; i < head; ++i) peak = std::max(peak, std::abs(Shaped(c, i, kept[c][i])));
        for (std::size_t j = 0; j < fadeFrames; ++j)
            peak = std::max(peak, std::abs(Shaped(c, frames - fadeFrames + j, fadeOut[c][j])));
        fadeOut[c] = {};
    }
    scale = peak > 0.0 ? std::pow(10.0, peakDb / 20.0) / peak : 0.0;
}

std::unique_ptr<ClipSynthesis> ClipSynthesis::Start(std::string aName, std::string_view aDescriptionJson,
                                                    std::string& aError) {
    try {
        auto st = std::make_unique<State>();
        const json doc = json::parse(aDescriptionJson);
        Reader r(doc, "");
        const double length = r.Number("length", 1.0, 0.0, MAX_SYNTH_SECONDS);
        // The range check above lets 0 through, so it is refused here.
        if (!(length > 0.0)) throw SynthError(r.Where("length"), "a clip lasts more than 0 seconds");
        st->length = length;
        st->channels = static_cast<int>(r.Number("channels", 1, 1, 2));
        st->peakDb = r.Number("peak", -3.0, -60.0, 0.0);
        st->loop = r.Bool("loop", false);
        st->fade = r.Number("fade", 0.005, 0.0, length / 2.0);
        if (r.Has("echo")) {
            Reader e(r.Get("echo"), "/echo");
            st->echoDelay = e.Number("delay", 0.3, 0.01, 2.0);
            st->echoFeedback = e.Number("feedback", 0.3, 0.0, 0.9);
            st->echoMix = e.Number("mix", 0.3, 0.0, 1.0);
            e.Finish();
        }
        if (!r.Has("voices") || !r.Get("voices").is_array() || r.Get("voices").empty())
            throw SynthError(r.Where("voices"), "expected a list of at least one voice");
        const json& voicesJson = r.Get("voices");
        // Can run before the voices are read, because each of them gets a Reader of its own.
        r.Finish();

        double noteLoad = 0.0, lastEnd = length;
        for (std::size_t i = 0; i < voicesJson.size(); ++i) {
            st->voices.push_back(ReadVoice(voicesJson[i], "/voices/" + std::to_string(i), length));
            const Voice& v = st->voices.back();
            for (const Note& n : v.notes) lastEnd = std::max(lastEnd, n.start + v.hold + v.release);
            // Counts overlapping notes in full, as a measure of rendering work: ten notes of 2 s
            // each are 20. A 1 s clip may have up to 96.
            noteLoad += static_cast<double>(v.notes.size()) * (v.hold + v.release);
        }
        if (noteLoad > MAX_NOTE_LOAD * std::max(1.0, length))
            throw SynthError("/voices", "too many or too long notes for a clip of " + Reader::Text(length) + " s");

        st->frames = static_cast<std::size_t>(std::llround(length * SR));
        // A length under half a sample rounds to 0 frames, and Finish divides by the frame count.
        if (st->frames == 0) throw SynthError("/length", "a clip lasts at least one sample (1/48000 s)");
        // A loop renders its tail (held notes, echoes) too and wraps it onto its start.
        double tail = 0.0;
        if (st->loop) {
            tail = lastEnd - length;
            // Counts the repeats until the echo has fallen to a thousandth, using the longer
            // right-hand delay. With delay 0.3 and feedback 0.3 that is 0.45 * (1 + 5.74), about
            // 3.03 s. Feedback 0 has its own branch because its logarithm is not finite.
            if (st->echoFeedback > 0.0) tail += st->echoDelay * 1.5 * (1.0 + std::log(0.001) / std::log(st->echoFeedback));
            else if (st->echoMix > 0.0) tail += st->echoDelay * 1.5;
            // Keeps the buffers of a long echo on a short loop to five times the clip's length.
            tail = std::clamp(tail, 0.0, length * 4.0);
        }
        st->total = st->frames + static_cast<std::size_t>(std::ceil(tail * SR));
        // The hash has to be taken before the next line moves the name away.
        st->noise = Noise(HashName(aName));
        st->name = std::move(aName);
        std::unique_ptr<ClipSynthesis> synthesis(new ClipSynthesis());
        synthesis->mState = std::move(st);
        return synthesis;
    } catch (const json::exception& e) {
        // json::exception is itself a std::exception, so its handler has to come first to add this
        // prefix.
        aError = std::string("not a JSON description: ") + e.what();
    } catch (const std::exception& e) {
        aError = e.what();
    }
    return nullptr;
}

// Defined down here, after State, because destroying the owned state needs its full type.
ClipSynthesis::ClipSynthesis() = default;
ClipSynthesis::~ClipSynthesis() = default;

// Does at least one piece, even for 0 or negative time, so repeated calls always finish. The clock
// is read only between pieces, so a long piece can overrun aSeconds.
bool ClipSynthesis::Step(double aSeconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(std::max(0.0, aSeconds));
    do mState->Piece();
    while (mState->stage != State::Stage::Done && std::chrono::steady_clock::now() < until);
    return Done();
}

bool ClipSynthesis::Done() const { return mState->stage == State::Stage::Done; }

// Holds no clip until the Finish stage has run.
AudioClipPtr ClipSynthesis::Clip() const { return mState->clip; }

AudioClipPtr SynthesizeClip(std::string aName, std::string_view aDescriptionJson, std::string& aError) {
    auto synthesis = ClipSynthesis::Start(std::move(aName), aDescriptionJson, aError);
    if (!synthesis) return nullptr;
    // The time passed in is only a budget for each call; the loop goes on until the clip is done.
    while (!synthesis->Step(MAX_SYNTH_SECONDS)) {
    }
    return synthesis->Clip();
}

}  // namespace eng

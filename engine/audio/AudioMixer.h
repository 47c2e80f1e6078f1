#pragma once
// The mixer's tree of groups, its exposed float parameters and its snapshots,
// on the main thread. A group's level in decibels is its snapshot level
// (moving during a snapshot transition) plus the exposed parameter bound to it;
// a sound's gain is the product of its group's and every parent's gain.
// Levels at or below SILENCE_DB are silent.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct MixerSnapshot {
    std::string name;
    std::vector<float> volumes;  // dB per group, in group order
};

class AudioMixer {
public:
    static constexpr float SILENCE_DB = -80.0f;

    struct Group {
        std::string name;
        int parent = -1;        // -1 for the root
        float volume = 0.0f;    // dB, from the snapshots
        float parameter = 0.0f; // dB, from the exposed parameter (0 when none)
    };

    // Master with Sfx, Music, VoiceOver and Stinger under it, each exposed as
    // "<Name>Volume", and one snapshot "Default" at 0 dB.
    static AudioMixer Default();
    // From content/audio/mixer.json; none with the problem in aError.
    static std::optional<AudioMixer> FromJson(std::string_view aText, std::string& aError);

    [[nodiscard]] int FindGroup(std::string_view aName) const;  // -1 when unknown
    [[nodiscard]] const std::vector<Group>& Groups() const { return mGroups; }
    // The exposed parameters: false for a name the mixer does not expose.
    bool SetFloat(std::string_view aName, float aDecibels);
    bool GetFloat(std::string_view aName, float& aDecibels) const;
    [[nodiscard]] std::vector<std::string> ParameterNames() const;

    [[nodiscard]] const MixerSnapshot* FindSnapshot(std::string_view aName) const;
    // Moves every group's level to the snapshot's over aSeconds (0: at once), linear in dB.
    void TransitionTo(const MixerSnapshot& aSnapshot, float aSeconds);
    // The last snapshot transitioned to (empty before any).
    [[nodiscard]] const std::string& CurrentSnapshot() const { return mCurrentSnapshot; }
    // Advances a running transition.
    void Advance(double aSeconds);

    // The linear gain of a group with its parents; 1 for -1 (no group).
    [[nodiscard]] float GroupGain(int aGroup) const;
    // The group's own level in dB (snapshot plus parameter).
    [[nodiscard]] float GroupDecibels(int aGroup) const;

    static float DecibelsToGain(float aDecibels);

private:
    struct Parameter {
        std::string name;
        int group = 0;
    };
    std::vector<Group> mGroups;
    std::vector<Parameter> mParameters;
    std::vector<MixerSnapshot> mSnapshots;
    std::string mCurrentSnapshot;
    // The running transition.
    std::vector<float> mFrom, mTo;
    float mTransitionTime = 0.0f, mTransitionElapsed = 0.0f;
    bool mTransitioning = false;
};

}  // namespace eng

/*
 * Builds a mixer from defaults or JSON, moves group levels between snapshots, and turns decibels
 * into linear gain. Groups are addressed by their index in mGroups: parameters hold such an index,
 * and snapshot volumes are stored in the same order. FromJson accepts a parent only if it was
 * listed earlier, so walking up from a group ends at the root. SetFloat writes a level kept apart
 * from the snapshot's, so a transition leaves parameters alone; a timed transition moves only when
 * Advance is called.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace eng {

float AudioMixer::DecibelsToGain(float aDecibels) {
    // The negated test also sends NaN to silence. Otherwise 20 dB is a factor of ten in amplitude:
    // -20 dB gives 0.1, and 0 dB gives 1.
    if (!(aDecibels > SILENCE_DB)) return 0.0f;
    return std::pow(10.0f, aDecibels / 20.0f);
}

AudioMixer AudioMixer::Default() {
    AudioMixer mixer;
    mixer.mGroups.push_back({"Master", -1, 0.0f, 0.0f});
    mixer.mParameters.push_back({"MasterVolume", 0});
    for (const char* name : {"Sfx", "Music", "VoiceOver", "Stinger"}) {
        // The parameter goes in before its group, so the current size is the index that group is
        // about to get: 1 for Sfx, 2 for Music.
        mixer.mParameters.push_back({std::string(name) + "Volume", static_cast<int>(mixer.mGroups.size())});
        mixer.mGroups.push_back({name, 0, 0.0f, 0.0f});
    }
    mixer.mSnapshots.push_back({"Default", std::vector<float>(mixer.mGroups.size(), 0.0f)});
    return mixer;
}

std::optional<AudioMixer> AudioMixer::FromJson(std::string_view aText, std::string& aError) {
    using nlohmann::json;
    // With exceptions turned off, broken text yields a discarded value, which the next test
    // reports.
    json doc = json::parse(aText, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        aError = "the mixer is not a JSON object";
        return std::nullopt;
    }
    AudioMixer mixer;
    const json& groups = doc.value("groups", json::array());
    if (!groups.is_array() || groups.empty()) {
        aError = "/groups: expected a list of at least one group";
        return std::nullopt;
    }
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const json& g = groups[i];
        const std::string at = "/groups/" + std::to_string(i);
        if (!g.is_object() || !g.contains("name") || !g["name"].is_string()) {
            aError = at + ": expected {\"name\", \"parent\", \"volume\"}";
            return std::nullopt;
        }
        Group group;
        group.name = g["name"].get<std::string>();
        if (mixer.FindGroup(group.name) >= 0) {
            aError = at + ": a second group named " + group.name;
            return std::nullopt;
        }
        if (g.contains("parent")) {
            // Only groups already added can be found, so a group cannot be its own parent or close
            // a cycle; GroupGain's loop depends on that. The first group fails here if it names a
            // parent at all.
            group.parent = g["parent"].is_string() ? mixer.FindGroup(g["parent"].get<std::string>()) : -1;
            if (group.parent < 0) {
                aError = at + "/parent: names no group listed before it";
                return std::nullopt;
            }
        } else if (i > 0) {
            aError = at + ": only the first group (the master) has no parent";
            return std::nullopt;
        }
        if (g.contains("volume")) {
            if (!g["volume"].is_number()) {
                aError = at + "/volume: expected decibels";
                return std::nullopt;
            }
            group.volume = g["volume"].get<float>();
        }
        mixer.mGroups.push_back(group);
    }
    const json& params = doc.value("parameters", json::object());
    if (!params.is_object()) {
        aError = "/parameters: expected {\"Name\": \"Group\"}";
        return std::nullopt;
    }
    for (const auto& [name, group] : params.items()) {
        const int index = group.is_string() ? mixer.FindGroup(group.get<std::string>()) : -1;
        if (index < 0) {
            aError = "/parameters/" + name + ": names no group";
            return std::nullopt;
        }
        mixer.mParameters.push_back({name, index});
    }
    std::vector<float> defaults;
    for (const Group& g : mixer.mGroups) defaults.push_back(g.volume);
    const json& snapshots = doc.value("snapshots", json::array());
    if (!snapshots.is_array()) {
        aError = "/snapshots: expected a list";
        return std::nullopt;
    }
    for (std::size_t i = 0; i < snapshots.size(); ++i) {
        const json& s = snapshots[i];
        const std::string at = "/snapshots/" + std::to_string(i);
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
            aError = at + ": expected {\"name\", \"volumes\": {\"Group\": dB}}";
            return std::nullopt;
        }
        // Starts from the groups' own volumes, so a snapshot needs to list only the groups it
        // changes.
        MixerSnapshot snapshot{s["name"].get<std::string>(), defaults};
        const json& volumes = s.value("volumes", json::object());
        for (const auto& [group, db] : volumes.items()) {
            const int index = mixer.FindGroup(group);
            if (index < 0 || !db.is_number()) {
                aError = at + "/volumes/" + group + ": expected a known group and decibels";
                return std::nullopt;
            }
            snapshot.volumes[static_cast<std::size_t>(index)] = db.get<float>();
        }
        mixer.mSnapshots.push_back(std::move(snapshot));
    }
    return mixer;
}

int AudioMixer::FindGroup(std::string_view aName) const {
    for (std::size_t i = 0; i < mGroups.size(); ++i)
        if (mGroups[i].name == aName) return static_cast<int>(i);
    return -1;
}

bool AudioMixer::SetFloat(std::string_view aName, float aDecibels) {
    for (const Parameter& p : mParameters) {
        if (p.name != aName) continue;
        // The value sits on the group, so two parameters bound to the same group share and
        // overwrite one level.
        mGroups[static_cast<std::size_t>(p.group)].parameter = aDecibels;
        return true;
    }
    return false;
}

bool AudioMixer::GetFloat(std::string_view aName, float& aDecibels) const {
    for (const Parameter& p : mParameters) {
        if (p.name != aName) continue;
        aDecibels = mGroups[static_cast<std::size_t>(p.group)].parameter;
        return true;
    }
    return false;
}

std::vector<std::string> AudioMixer::ParameterNames() const {
    std::vector<std::string> names;
    for (const Parameter& p : mParameters) names.push_back(p.name);
    return names;
}

const MixerSnapshot* AudioMixer::FindSnapshot(std::string_view aName) const {
    for (const MixerSnapshot& s : mSnapshots)
        if (s.name == aName) return &s;
    return nullptr;
}

void AudioMixer::TransitionTo(const MixerSnapshot& aSnapshot, float aSeconds) {
    mCurrentSnapshot = aSnapshot.name;
    mTo = aSnapshot.volumes;
    // A snapshot with too few volumes leaves the remaining groups at 0 dB; Advance needs one
    // target per group.
    mTo.resize(mGroups.size(), 0.0f);
    mFrom.clear();
    // Starting from the present levels lets a new transition take over from a running one without
    // a jump.
    for (const Group& g : mGroups) mFrom.push_back(g.volume);
    mTransitionTime = std::max(0.0f, aSeconds);
    mTransitionElapsed = 0.0f;
    mTransitioning = true;
    // With a time of 0 this reaches the target at once; otherwise it leaves the levels where they
    // are.
    Advance(0.0);
}

void AudioMixer::Advance(double aSeconds) {
    if (!mTransitioning) return;
    mTransitionElapsed += static_cast<float>(aSeconds);
    // Going from 0 to -20 dB over 2 seconds, 0.5 seconds in gives t = 0.25 and -5 dB. A zero time
    // skips the division and counts as finished.
    const float t = mTransitionTime > 0.0f ? std::min(1.0f, mTransitionElapsed / mTransitionTime) : 1.0f;
    for (std::size_t i = 0; i < mGroups.size(); ++i) mGroups[i].volume = mFrom[i] + (mTo[i] - mFrom[i]) * t;
    if (t >= 1.0f) mTransitioning = false;
}

float AudioMixer::GroupDecibels(int aGroup) const {
    if (aGroup < 0 || aGroup >= static_cast<int>(mGroups.size())) return 0.0f;
    const Group& g = mGroups[static_cast<std::size_t>(aGroup)];
    return g.volume + g.parameter;
}

float AudioMixer::GroupGain(int aGroup) const {
    float gain = 1.0f;
    // For Sfx at -6 dB under Master at -6 dB the result is about 0.501 * 0.501 = 0.251. One silent
    // group on the way makes the whole product 0.
    for (int g = aGroup; g >= 0 && g < static_cast<int>(mGroups.size()); g = mGroups[static_cast<std::size_t>(g)].parent)
        gain *= DecibelsToGain(GroupDecibels(g));
    return gain;
}

}  // namespace eng

#pragma once
// One sound of a bank: its clip, its type (which diffuser plays it), an
// optional mixer group of its own, its starting volume, pitch variation and
// looping. It is played by its clip's name.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Fields.h"
#include "game/audio/EAudioType.h"

namespace game {

struct SoundInfo {
    static constexpr const char* EMPTY_NAME = "Empty";

    std::string name = EMPTY_NAME;  // the clip's name; "Empty" without a clip
    std::string m_Clip;             // a clip of content/audio/sounds.json
    EAudioType m_Type = EAudioType::Sfx;
    std::string m_CustomAudioBus;   // a mixer group used instead of the diffuser's; empty: none
    float m_Volume = 1.0f;
    float m_PitchVariation = 0.0f;
    bool m_IsLooping = false;

    eng::AudioClipPtr mClip;     // the clip itself, found by the sound manager on first use
    bool mClipResolved = false;

    // Sets name from the clip's (what editing a bank does).
    void RefreshName() { name = m_Clip.empty() ? EMPTY_NAME : m_Clip; }

    static void Describe(eng::Fields<SoundInfo>& f) {
        f.Field("m_Clip", &SoundInfo::m_Clip);
        f.Field("m_Type", &SoundInfo::m_Type);
        f.Field("m_CustomAudioBus", &SoundInfo::m_CustomAudioBus);
        f.Field("m_Volume", &SoundInfo::m_Volume, [](const float& v) {
            return v >= 0.0f && v <= 1.0f ? std::string() : std::string("expected a volume from 0 to 1");
        });
        f.Field("m_PitchVariation", &SoundInfo::m_PitchVariation, [](const float& v) {
            return v >= 0.0f && v < 1.0f ? std::string() : std::string("expected a variation from 0 to below 1");
        });
        f.Field("m_IsLooping", &SoundInfo::m_IsLooping);
    }
};

}  // namespace game

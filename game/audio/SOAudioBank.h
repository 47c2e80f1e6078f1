#pragma once
// A data asset listing sounds; enumerating it gives them in authored order.
#include <vector>

#include "engine/scene/DataAsset.h"
#include "engine/scene/Fields.h"
#include "game/audio/SoundInfo.h"

namespace game {

class SOAudioBank : public eng::DataAsset {
public:
    static constexpr const char* TAG = "SOAudioBank";

    std::vector<SoundInfo> m_Sounds;

    [[nodiscard]] auto begin() const { return m_Sounds.begin(); }
    [[nodiscard]] auto end() const { return m_Sounds.end(); }

    void OnAfterLoad() override {
        for (SoundInfo& sound : m_Sounds) sound.RefreshName();
    }
    static void Describe(eng::Fields<SOAudioBank>& f) { f.Field("m_Sounds", &SOAudioBank::m_Sounds); }
};

}  // namespace game

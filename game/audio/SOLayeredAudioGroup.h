#pragma once
// A data asset naming sounds that start together as the layers of one group,
// each with the mixer group it belongs to. Its name is the asset's file name.
#include <string>
#include <vector>

#include "engine/scene/DataAsset.h"
#include "engine/scene/Fields.h"

namespace game {

struct AudioGroupItem {
    std::string m_Name;        // the sound's name
    std::string m_Clip;        // the clip, for authoring
    std::string m_MixerGroup;  // a mixer group's name

    static void Describe(eng::Fields<AudioGroupItem>& f) {
        f.Field("m_Name", &AudioGroupItem::m_Name);
        f.Field("m_Clip", &AudioGroupItem::m_Clip);
        f.Field("m_MixerGroup", &AudioGroupItem::m_MixerGroup);
    }
};

class SOLayeredAudioGroup : public eng::DataAsset {
public:
    std::vector<AudioGroupItem> m_AudioItems;

    [[nodiscard]] const std::vector<std::string>& SoundNames() const { return mSoundNames; }
    [[nodiscard]] const std::vector<std::string>& AudioMixerGroups() const { return mAudioMixerGroups; }
    // The asset's own name: the last part of its path.
    [[nodiscard]] std::string Name() const {
        const std::string& path = AssetPath();
        return path.substr(path.find_last_of('/') + 1);
    }

    void OnAfterLoad() override {
        mSoundNames.clear();
        mAudioMixerGroups.clear();
        for (const AudioGroupItem& item : m_AudioItems) {
            mSoundNames.push_back(item.m_Name);
            mAudioMixerGroups.push_back(item.m_MixerGroup);
        }
    }
    static void Describe(eng::Fields<SOLayeredAudioGroup>& f) {
        f.Field("m_AudioItems", &SOLayeredAudioGroup::m_AudioItems);
    }

private:
    std::vector<std::string> mSoundNames;
    std::vector<std::string> mAudioMixerGroups;
};

}  // namespace game

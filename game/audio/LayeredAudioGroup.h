#pragma once
// Sounds started together as the layers of one named group, each on a
// sub-layer source; the group plays, stops, pauses and resumes its layers
// together through the sound manager, and sets one layer's volume at a time.
#include <string>
#include <vector>

#include "game/audio/SoundInfo.h"

namespace game {

class SoundManager;

class LayeredAudioGroup {
public:
    static constexpr const char* TAG = "LayeredAudioGroup";

    LayeredAudioGroup(std::string aName, SoundManager& aSoundManager)
        : Name(std::move(aName)), mSoundManager(&aSoundManager) {}

    std::string Name;

    void AddSound(const SoundInfo& aSoundInfo, const std::string& aAudioMixerGroup);
    void Play();
    void Stop();
    void Pause();
    void Resume();
    // Ignores an index outside the layers; the layer's own volume is kept.
    void SetVolume(int aIndex, float aVolume, float aTime);
    void SetVolume(const std::string& aSoundName, float aVolume, float aDelay);
    // The first layer with that name, or -1.
    [[nodiscard]] int GetSoundIndex(const std::string& aSoundName) const;
    // Stops every layer and forgets them.
    void Dispose();

    [[nodiscard]] SoundManager& GetSoundManager() const { return *mSoundManager; }
    [[nodiscard]] const std::vector<SoundInfo>& Layers() const { return mSoundInfoList; }
    [[nodiscard]] const std::vector<std::string>& MixerGroups() const { return mAudioMixerGroupList; }

private:
    SoundManager* mSoundManager;
    std::vector<SoundInfo> mSoundInfoList;
    std::vector<std::string> mAudioMixerGroupList;  // kept with the group; playback does not apply them
};

}  // namespace game

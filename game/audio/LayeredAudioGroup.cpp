/*
 * Forwards each group operation to the sound manager, layer by layer in the order added, using
 * nothing but the layer's sound name; the group itself keeps no playing state.
 */
#include "game/audio/LayeredAudioGroup.h"

#include "game/audio/SoundManager.h"

namespace game {

void LayeredAudioGroup::AddSound(const SoundInfo& aSoundInfo, const std::string& aAudioMixerGroup) {
    // Both lists grow together, so one index gives a layer and its mixer group.
    mSoundInfoList.push_back(aSoundInfo);
    mAudioMixerGroupList.push_back(aAudioMixerGroup);
}

void LayeredAudioGroup::Play() {
    for (const SoundInfo& layer : mSoundInfoList) mSoundManager->Play(layer.name);
}

void LayeredAudioGroup::Stop() {
    for (const SoundInfo& layer : mSoundInfoList) mSoundManager->Stop(layer.name);
}

void LayeredAudioGroup::Pause() {
    for (const SoundInfo& layer : mSoundInfoList) mSoundManager->Pause(layer.name);
}

void LayeredAudioGroup::Resume() {
    for (const SoundInfo& layer : mSoundInfoList) mSoundManager->Resume(layer.name);
}

void LayeredAudioGroup::SetVolume(int aIndex, float aVolume, float aTime) {
    if (aIndex < 0 || aIndex >= static_cast<int>(mSoundInfoList.size())) return;
    mSoundManager->SetVolume(mSoundInfoList[static_cast<std::size_t>(aIndex)].name, aVolume, false, aTime);
}

void LayeredAudioGroup::SetVolume(const std::string& aSoundName, float aVolume, float aDelay) {
    // An unknown name becomes -1, which the range check in the other overload ignores.
    SetVolume(GetSoundIndex(aSoundName), aVolume, aDelay);
}

int LayeredAudioGroup::GetSoundIndex(const std::string& aSoundName) const {
    for (std::size_t i = 0; i < mSoundInfoList.size(); ++i)
        if (mSoundInfoList[i].name == aSoundName) return static_cast<int>(i);
    return -1;
}

void LayeredAudioGroup::Dispose() {
    // Must come before the clearing, since Stop finds the layers through the list.
    Stop();
    mSoundInfoList.clear();
    mAudioMixerGroupList.clear();
}

}  // namespace game

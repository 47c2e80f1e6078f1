#pragma once
// The toolkit's sound manager: plays the sounds of its banks by name through
// one diffuser (a pool of sources) per sound type, routed into the mixer whose
// master and per-type volumes it sets in decibels and whose snapshots it
// applies; it starts layered groups and makes one audio listener the active one.
// Names that are not registered are ignored.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/FieldsFwd.h"
#include "game/audio/EAudioType.h"
#include "game/audio/LayeredAudioGroup.h"
#include "game/audio/SOAudioBank.h"
#include "game/audio/SOLayeredAudioGroup.h"
#include "game/audio/SoundDiffuser.h"
#include "game/base/GameServices.h"
#include "game/base/SceneSingleton.h"
#include "game/ui/UiSoundPlayer.h"

namespace eng {
class AudioEngine;
}

namespace game {

struct ComfortSettings;

struct SSoundDiffuserInfo {
    int m_NbAudioSource = 4;
    bool m_IsAutoIncrease = true;
    std::string m_MixerGroup;
    std::vector<std::string> m_SubLayerMixerGroups;

    static void Describe(eng::Fields<SSoundDiffuserInfo>& f);
};

struct SSnapshot {
    std::string m_Snapshot;  // a snapshot of the mixer, found by its name
    float m_Delay = 0.0f;    // the default transition time in seconds

    static void Describe(eng::Fields<SSnapshot>& f);
};

class SoundManager : public SceneSingleton<SoundManager>, public ISoundService, public IUiSoundPlayer {
public:
    static constexpr const char* TAG = "SoundManager";

    // Authored.
    float m_DecibelMin = -80.0f;
    std::vector<const SOAudioBank*> m_Banks;
    std::vector<SSoundDiffuserInfo> m_SoundDiffuserList;
    std::vector<SSnapshot> m_SnapshotList;
    std::string m_StartMusic;  // a sound played when the manager first runs; empty: none

    static void Describe(eng::Fields<SoundManager>& f);

    void Play(const std::string& aSoundName) override;
    void PlayRandom(const std::vector<std::string>& aSoundNames);
    void PlayOn(const std::string& aSoundName, eng::AudioSource* aAudioSource, bool aIs3D);
    LayeredAudioGroup* PlayLayered(const std::string& aGroupName, const std::vector<std::string>& aSoundNames,
                                   const std::vector<std::string>& aAudioMixerGroups);
    LayeredAudioGroup* PlayLayered(const SOLayeredAudioGroup& aGroup);
    void Stop(const std::string& aSoundName);
    void Stop(EAudioType aType);
    void Pause(const std::string& aSoundName);
    void Resume(const std::string& aSoundName);
    [[nodiscard]] bool IsPlaying(const std::string& aSoundName) const;
    [[nodiscard]] bool IsPlaying(EAudioType aType) const;
    void SetVolume(const std::string& aSoundName, float aVolume, bool aUpdateSoundInfo, float aFadeTime);
    void SetPitch(const std::string& aSoundName, float aPitch);
    void SetMasterVolume(float aVolume);
    void SetMixerVolume(EAudioType aType, float aVolume);
    void ApplySnapshot(const std::string& aSnapshotName, float aDelay);
    void ApplySnapshot(const eng::MixerSnapshot& aSnapshot, float aDelay);
    [[nodiscard]] LayeredAudioGroup* GetLayeredAudioGroup(const std::string& aGroupName) const;
    void ReleaseLayeredAudioGroup(const std::string& aGroupName);
    void ReleaseLayeredAudioGroup(LayeredAudioGroup* aGroup);
    void AttachAudioListener(eng::SceneObject* aObject) override;
    void AttachAudioListener(eng::AudioListener* aListener);

    // The level for a volume: (1 - clamp(volume, 0, 1)) * m_DecibelMin.
    [[nodiscard]] float VolumeToDecibels(float aVolume) const;
    // The registered sound of that name (its clip made on first use), or none.
    [[nodiscard]] const SoundInfo* FindSound(const std::string& aSoundName) { return Lookup(aSoundName); }
    [[nodiscard]] std::vector<SoundDiffuser*> Diffusers() const;
    [[nodiscard]] eng::AudioListener* CurrentAudioListener() const { return m_CurrentAudioListener.Get(); }
    [[nodiscard]] const std::map<std::string, SSnapshot>& Snapshots() const { return m_SnapshotDict; }

    void PlayUiSound(const std::string& aSoundId) override { Play(aSoundId); }
    void OnStart() override;
    void OnUpdate() override;

protected:
    void Init() override;

private:
    SoundInfo* Lookup(const std::string& aSoundName);
    SoundDiffuser* DiffuserOf(const SoundInfo& aSound) const;
    // Runs aAction(diffuser, sound) for a registered sound with a diffuser.
    template <class Action>
    void WithDiffuser(const std::string& aSoundName, Action aAction);
    eng::AudioEngine* Engine() const;
    // Plays the start music once its clip is made (unless it was stopped meanwhile).
    eng::Routine PlayStartMusicWhenMade(std::string aClip);

    std::vector<std::unique_ptr<LayeredAudioGroup>> mLayeredPlayGroups;
    std::map<std::string, SoundInfo> m_SoundDict;
    std::map<std::string, SSnapshot> m_SnapshotDict;
    std::vector<eng::Ref<SoundDiffuser>> mDiffuser;
    eng::Ref<eng::AudioListener> m_CurrentAudioListener;
    bool mStartMusicWaiting = false;  // the start music waits for its clip
};

// The player's sound and music volumes (game/base/ComfortSettings.h) on the
// mixer's Sfx and Music groups, when the sound manager is there.
void ApplyComfortVolumes(const ComfortSettings& aSettings);

}  // namespace game

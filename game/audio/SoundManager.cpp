/*
 * Plays, stops and adjusts sounds by name, passing each request to the diffuser for the sound's
 * type. Init copies the banks into a dictionary and builds the diffusers, and until it has run a
 * lookup by name finds nothing. Most requests then go through Lookup, which gets the clip on first
 * use, and DiffuserOf, which picks the diffuser by type index. OnStart sets the player's volumes
 * and starts the opening music, waiting in a routine if its clip is not ready, while OnUpdate
 * drives the diffusers. Mixer volumes and snapshots go straight to the audio engine.
 */
#include "game/audio/SoundManager.h"

#include <algorithm>
#include <random>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/log/Trace.h"
#include "game/audio/SoundVariety.h"
#include "game/base/ComfortSettings.h"

namespace game {

// Limits the authored pool size to 0 to 64. With 0 sources a type can still play if
// m_IsAutoIncrease is set, because the diffuser then adds a source on demand.
void SSoundDiffuserInfo::Describe(eng::Fields<SSoundDiffuserInfo>& f) {
    f.Field("m_NbAudioSource", &SSoundDiffuserInfo::m_NbAudioSource, [](const int& v) {
        return v >= 0 && v <= 64 ? std::string() : std::string("expected 0 to 64 sources");
    });
    f.Field("m_IsAutoIncrease", &SSoundDiffuserInfo::m_IsAutoIncrease);
    f.Field("m_MixerGroup", &SSoundDiffuserInfo::m_MixerGroup);
    f.Field("m_SubLayerMixerGroups", &SSoundDiffuserInfo::m_SubLayerMixerGroups);
}

void SSnapshot::Describe(eng::Fields<SSnapshot>& f) {
    f.Field("m_Snapshot", &SSnapshot::m_Snapshot);
    f.Field("m_Delay", &SSnapshot::m_Delay);
}

void SoundManager::Describe(eng::Fields<SoundManager>& f) {
    f.Field("m_DecibelMin", &SoundManager::m_DecibelMin);
    f.Field("m_Banks", &SoundManager::m_Banks);
    // The order matters: an entry's position is the EAudioType value it serves, so entry 1 plays
    // Music. Moving entries sends sounds to the wrong pool.
    f.Field("m_SoundDiffuserList", &SoundManager::m_SoundDiffuserList);
    f.Field("m_SnapshotList", &SoundManager::m_SnapshotList);
    f.Field("m_StartMusic", &SoundManager::m_StartMusic);
}

// Null when the world has no audio engine, so callers test the result and go without sound.
eng::AudioEngine* SoundManager::Engine() const { return GetWorld().TryGet<eng::AudioEngine>(); }

void SoundManager::Init() {
    m_SoundDict.clear();
    for (const SOAudioBank* bank : m_Banks) {
        if (!bank) continue;
        for (const SoundInfo& sound : *bank) {
            if (m_SoundDict.count(sound.name)) continue;  // the first bank that names a sound wins
            // The dictionary holds its own copy, so a resolved clip or an updated volume does not
            // change the bank asset.
            m_SoundDict.emplace(sound.name, sound);
            // The sound stays in the dictionary, but DiffuserOf will find nothing to play it on.
            // With two diffusers, for example, a Stinger (3) is reported here.
            if (static_cast<int>(sound.m_Type) >= static_cast<int>(m_SoundDiffuserList.size()))
                eng::Log::Error("Sound " + sound.name + " has type " + AudioTypeName(static_cast<int>(sound.m_Type)) +
                                " but the sound manager has no diffuser for it");
        }
    }
    m_SnapshotDict.clear();
    // As with sounds, emplace keeps the first entry when a snapshot name is repeated.
    for (const SSnapshot& snapshot : m_SnapshotList) m_SnapshotDict.emplace(snapshot.m_Snapshot, snapshot);
    for (std::size_t i = 0; i < m_SoundDiffuserList.size(); ++i) {
        const SSoundDiffuserInfo& info = m_SoundDiffuserList[i];
        eng::SceneObject* object = GetWorld().CreateObject("SoundDiffuser", &GetObject());
        auto* diffuser = object->AddComponent<SoundDiffuser>();
        // Negative counts are raised to 0 before the cast, which would otherwise turn -1 into a
        // huge unsigned number.
        diffuser->Init(AudioTypeName(static_cast<int>(i)), static_cast<unsigned>(std::max(0, info.m_NbAudioSource)),
                       info.m_IsAutoIncrease, info.m_MixerGroup, info.m_SubLayerMixerGroups);
        mDiffuser.emplace_back(diffuser);
    }
}

// Positions match the type values, so a destroyed diffuser is given as a null entry and not left
// out.
std::vector<SoundDiffuser*> SoundManager::Diffusers() const {
    std::vector<SoundDiffuser*> diffusers;
    for (const auto& d : mDiffuser) diffusers.push_back(d.Get());
    return diffusers;
}

// The result points into the dictionary, so it must not be kept across another Init, which clears
// it.
SoundInfo* SoundManager::Lookup(const std::string& aSoundName) {
    auto it = m_SoundDict.find(aSoundName);
    if (it == m_SoundDict.end()) return nullptr;
    SoundInfo& sound = it->second;
    // Clips are made on first use, so a run only pays for the sounds it plays.
    if (!sound.mClipResolved) {
        // Set before the attempt, so the clip is asked for once per sound even when none is
        // obtained.
        sound.mClipResolved = true;
        if (eng::AudioEngine* engine = Engine(); engine && !sound.m_Clip.empty()) sound.mClip = engine->GetClip(sound.m_Clip);
    }
    return &sound;
}

// Does nothing for an unknown name or a type without a diffuser, so Stop, Pause, Resume and
// SetPitch need no checks of their own.
template <class Action>
void SoundManager::WithDiffuser(const std::string& aSoundName, Action aAction) {
    if (const SoundInfo* sound = Lookup(aSoundName))
        if (SoundDiffuser* diffuser = DiffuserOf(*sound)) aAction(*diffuser, *sound);
}

SoundDiffuser* SoundManager::DiffuserOf(const SoundInfo& aSound) const {
    // A negative type would become a very large index here and fail the bounds test below.
    const auto index = static_cast<std::size_t>(aSound.m_Type);
    return index < mDiffuser.size() ? mDiffuser[index].Get() : nullptr;
}

void SoundManager::Play(const std::string& aSoundName) {
    // Playing the opening music by hand ends the wait for it, so PlayStartMusicWhenMade does not
    // start it a second time.
    if (aSoundName == m_StartMusic) mStartMusicWaiting = false;
    const SoundInfo* sound = Lookup(aSoundName);
    if (!sound) return;
    // Written before a source is sought, so the trace records the request even if no source is
    // free.
    if (eng::Trace* trace = GetWorld().GetTrace()) trace->Write("audio", {{"sound", sound->name}});
    if (SoundDiffuser* diffuser = DiffuserOf(*sound)) diffuser->Play(*sound, false);
}

void SoundManager::PlayRandom(const std::vector<std::string>& aSoundNames) {
    if (aSoundNames.empty()) return;
    // Both bounds are included: three names give 0 to 2. The empty list has to be turned away
    // first, because size() - 1 would wrap round.
    std::uniform_int_distribution<std::size_t> pick(0, aSoundNames.size() - 1);
    Play(aSoundNames[pick(SoundVariety::Of(GetWorld()))]);
}

void SoundManager::PlayOn(const std::string& aSoundName, eng::AudioSource* aAudioSource, bool aIs3D) {
    const SoundInfo* sound = Lookup(aSoundName);
    if (!sound) return;
    if (eng::Trace* trace = GetWorld().GetTrace()) trace->Write("audio", {{"sound", sound->name}});
    if (SoundDiffuser* diffuser = DiffuserOf(*sound)) diffuser->PlayOn(*sound, aAudioSource, aIs3D);
}

// Starts the named sounds as sub-layers and returns the group, which the manager owns until
// ReleaseLayeredAudioGroup. The two lists are matched by index, so differing lengths give nullptr.
// A name that is still listed returns its existing group without starting anything again.
LayeredAudioGroup* SoundManager::PlayLayered(const std::string& aGroupName, const std::vector<std::string>& aSoundNames,
                                             const std::vector<std::string>& aAudioMixerGroups) {
    if (aSoundNames.size() != aAudioMixerGroups.size()) return nullptr;
    if (LayeredAudioGroup* playing = GetLayeredAudioGroup(aGroupName)) return playing;
    auto group = std::make_unique<LayeredAudioGroup>(aGroupName, *this);
    for (std::size_t i = 0; i < aSoundNames.size(); ++i) {
        const SoundInfo* sound = Lookup(aSoundNames[i]);
        // An unknown sound costs just its own layer; the others still play, each with the mixer
        // group at its own index.
        if (!sound) {
            eng::Log::Warning("Layered group " + aGroupName + ": no sound named " + aSoundNames[i]);
            continue;
        }
        if (eng::Trace* trace = GetWorld().GetTrace()) trace->Write("audio", {{"sound", sound->name}});
        if (SoundDiffuser* diffuser = DiffuserOf(*sound)) diffuser->Play(*sound, true);
        group->AddSound(*sound, aAudioMixerGroups[i]);
    }
    mLayeredPlayGroups.push_back(std::move(group));
    return mLayeredPlayGroups.back().get();
}

LayeredAudioGroup* SoundManager::PlayLayered(const SOLayeredAudioGroup& aGroup) {
    // The asset's two lists have equal length because its OnAfterLoad adds one entry to each per
    // item.
    return PlayLayered(aGroup.Name(), aGroup.SoundNames(), aGroup.AudioMixerGroups());
}

void SoundManager::Stop(const std::string& aSoundName) {
    if (aSoundName == m_StartMusic) mStartMusicWaiting = false;
    WithDiffuser(aSoundName, [](SoundDiffuser& d, const SoundInfo& s) { d.Stop(s); });
}

void SoundManager::Stop(EAudioType aType) {
    // Stopping the type of the opening music also cancels a pending start, or the music would
    // begin after the stop. The plain find avoids making the clip just to read its type.
    if (auto music = m_SoundDict.find(m_StartMusic); music != m_SoundDict.end() && music->second.m_Type == aType)
        mStartMusicWaiting = false;
    const auto index = static_cast<std::size_t>(aType);
    if (index < mDiffuser.size() && mDiffuser[index]) mDiffuser[index]->Stop();
}

void SoundManager::Pause(const std::string& aSoundName) {
    WithDiffuser(aSoundName, [](SoundDiffuser& d, const SoundInfo& s) { d.Pause(s); });
}

void SoundManager::Resume(const std::string& aSoundName) {
    WithDiffuser(aSoundName, [](SoundDiffuser& d, const SoundInfo& s) { d.Resume(s); });
}

// Searches the dictionary directly instead of calling Lookup, so asking about a sound does not
// make its clip.
bool SoundManager::IsPlaying(const std::string& aSoundName) const {
    auto it = m_SoundDict.find(aSoundName);
    const SoundInfo* sound = it == m_SoundDict.end() ? nullptr : &it->second;
    const SoundDiffuser* diffuser = sound ? DiffuserOf(*sound) : nullptr;
    return diffuser && diffuser->IsPlaying(*sound);
}

bool SoundManager::IsPlaying(EAudioType aType) const {
    const auto index = static_cast<std::size_t>(aType);
    return index < mDiffuser.size() && mDiffuser[index] && mDiffuser[index]->IsPlaying();
}

void SoundManager::SetVolume(const std::string& aSoundName, float aVolume, bool aUpdateSoundInfo, float aFadeTime) {
    SoundInfo* sound = Lookup(aSoundName);
    if (!sound) return;
    // Sources that are playing now get a volume from 0 to 1: a request for 1.5 is applied as 1.
    const float clamped = std::clamp(aVolume, 0.0f, 1.0f);
    if (aUpdateSoundInfo) sound->m_Volume = aVolume;  // later plays start there
    if (SoundDiffuser* diffuser = DiffuserOf(*sound)) diffuser->SetVolume(*sound, clamped, aFadeTime);
}

// Reaches the sources playing now; the next play sets its pitch anew from the sound's variation.
void SoundManager::SetPitch(const std::string& aSoundName, float aPitch) {
    WithDiffuser(aSoundName, [aPitch](SoundDiffuser& d, const SoundInfo& s) { d.SetPitch(s, aPitch); });
}

// Linear in decibels, not in amplitude. With m_DecibelMin at -80, volume 1 gives 0 dB, 0.5 gives
// -40 and 0 gives -80; values outside 0 to 1 are clamped first.
float SoundManager::VolumeToDecibels(float aVolume) const { return (1.0f - std::clamp(aVolume, 0.0f, 1.0f)) * m_DecibelMin; }

void SoundManager::SetMasterVolume(float aVolume) {
    if (eng::AudioEngine* engine = Engine()) engine->GetMixer().SetFloat("MasterVolume", VolumeToDecibels(aVolume));
}

void SoundManager::SetMixerVolume(EAudioType aType, float aVolume) {
    // The parameter name is built from the type, such as "MusicVolume", so the mixer's parameters
    // and AudioTypeName must agree.
    if (eng::AudioEngine* engine = Engine())
        engine->GetMixer().SetFloat(AudioTypeName(static_cast<int>(aType)) + "Volume", VolumeToDecibels(aVolume));
}

void SoundManager::ApplySnapshot(const std::string& aSnapshotName, float aDelay) {
    auto it = m_SnapshotDict.find(aSnapshotName);
    if (it == m_SnapshotDict.end()) return;
    eng::AudioEngine* engine = Engine();
    const eng::MixerSnapshot* snapshot = engine ? engine->GetMixer().FindSnapshot(it->second.m_Snapshot) : nullptr;
    // A negative delay means the snapshot's own: with m_Delay 2, passing -1 takes 2 seconds, while
    // passing 0 stays 0.
    if (snapshot) ApplySnapshot(*snapshot, aDelay < 0.0f ? it->second.m_Delay : aDelay);
}

void SoundManager::ApplySnapshot(const eng::MixerSnapshot& aSnapshot, float aDelay) {
    if (eng::AudioEngine* engine = Engine()) engine->GetMixer().TransitionTo(aSnapshot, aDelay);
}

LayeredAudioGroup* SoundManager::GetLayeredAudioGroup(const std::string& aGroupName) const {
    for (const auto& group : mLayeredPlayGroups)
        if (group->Name == aGroupName) return group.get();
    return nullptr;
}

void SoundManager::ReleaseLayeredAudioGroup(const std::string& aGroupName) {
    // An unknown name passes nullptr on, which matches no group and is ignored.
    ReleaseLayeredAudioGroup(GetLayeredAudioGroup(aGroupName));
}

void SoundManager::ReleaseLayeredAudioGroup(LayeredAudioGroup* aGroup) {
    auto it = std::find_if(mLayeredPlayGroups.begin(), mLayeredPlayGroups.end(),
                           [&](const auto& g) { return g.get() == aGroup; });
    if (it == mLayeredPlayGroups.end()) return;
    (*it)->Dispose();
    // Erasing destroys the group, so pointers returned by PlayLayered are invalid from here on.
    // Dispose has to come first, while the group still knows its layers.
    mLayeredPlayGroups.erase(it);
}

void SoundManager::AttachAudioListener(eng::SceneObject* aObject) {
    if (!aObject) return;
    AttachAudioListener(aObject->GetComponent<eng::AudioListener>());
}

void SoundManager::AttachAudioListener(eng::AudioListener* aListener) {
    if (!aListener) return;
    // Disabling the old listener before enabling the new one also covers attaching the same
    // listener twice: it is switched off, then on again, and ends enabled.
    if (eng::AudioListener* previous = m_CurrentAudioListener.Get()) previous->SetEnabled(false);
    aListener->SetEnabled(true);
    m_CurrentAudioListener = aListener;
}

void SoundManager::OnStart() {
    // The player's volumes before the first sound of the run.
    ApplyComfortVolumes(Comfort(GetWorld()));
    if (m_StartMusic.empty()) return;
    // A long clip may be made over frames (see AudioEngine::SetClipWorkPerFrame): the title shows meanwhile.
    auto sound = m_SoundDict.find(m_StartMusic);
    eng::AudioEngine* engine = Engine();
    // Waiting is considered only for a known sound whose clip has not been asked for yet;
    // otherwise Play below handles it directly.
    if (sound != m_SoundDict.end() && engine && !sound->second.mClipResolved && !sound->second.m_Clip.empty()) {
        engine->PrepareClip(sound->second.m_Clip);
        if (!engine->IsClipReady(sound->second.m_Clip)) {
            // Must be set before the routine reaches its check, or the routine would end without
            // playing.
            mStartMusicWaiting = true;
            StartRoutine(PlayStartMusicWhenMade(sound->second.m_Clip));
            return;
        }
    }
    Play(m_StartMusic);
}

// Takes the clip name by value because the routine lives on over several frames and needs its own
// copy.
eng::Routine SoundManager::PlayStartMusicWhenMade(std::string aClip) {
    for (;;) {
        eng::AudioEngine* engine = Engine();
        // A missing engine also ends the wait, so the routine cannot loop forever without one.
        if (!engine || engine->IsClipReady(aClip)) break;
        co_await eng::WaitNextFrame{};
    }
    // Play or Stop cleared the flag during the wait, so the music has already been started or is
    // no longer wanted.
    if (!mStartMusicWaiting) co_return;
    mStartMusicWaiting = false;
    Play(m_StartMusic);
}

// Finished sources return to their pools and fades advance through this call, so skipping it would
// leave the pools to run dry.
void SoundManager::OnUpdate() {
    const float dt = GetWorld().GetTime().deltaTime;
    for (const auto& diffuser : mDiffuser)
        if (diffuser) diffuser->FrameStep(dt);
}

// Turns the player's percentages into mixer volumes, so 70 becomes 0.7. Master, VoiceOver and
// Stinger are left as they are, and without a sound manager nothing happens.
void ApplyComfortVolumes(const ComfortSettings& aSettings) {
    if (!SoundManager::IsInstantiated()) return;
    SoundManager& sounds = *SoundManager::Instance();
    sounds.SetMixerVolume(EAudioType::Sfx, static_cast<float>(aSettings.soundVolume) / 100.0f);
    sounds.SetMixerVolume(EAudioType::Music, static_cast<float>(aSettings.musicVolume) / 100.0f);
}

}  // namespace game

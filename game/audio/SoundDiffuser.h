#pragma once
// A pool of audio sources on its own scene object for one sound type:
// ordinary sources on the type's mixer group, plus one sub-layer source per
// extra group for the layers of layered groups. It hands a free source to each
// sound it plays, knows which sources play which clip (to stop, pause, fade or
// re-pitch a sound by name), takes finished sources back every frame and runs
// the volume fades.
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "game/audio/SoundInfo.h"

namespace game {

struct PlayingSoundSettings {
    eng::Ref<eng::AudioSource> mAudioSource;
    float mTargetVolume = 0.0f;
    float mTime = 0.0f;  // progress 0..1
    float mTimeToLerp = 0.0f;
    float mInitialVolume = 0.0f;
};

class SoundDiffuser : public eng::Component {
public:
    static constexpr const char* TAG = "SoundDiffuser";
    using ClipKey = const eng::AudioClip*;

    static void Describe(eng::Fields<SoundDiffuser>& f) { (void)f; }

    // Names the object after the type and fills the pool.
    void Init(const std::string& aName, unsigned aNbAudioSource, bool aIsAutoIncrease, const std::string& aMixerGroup,
              const std::vector<std::string>& aLayeredMixerGroups);
    // Plays on a free source (ordinary or sub-layer); none when no source is free.
    eng::AudioSource* Play(const SoundInfo& aSoundInfo, bool aIsSubLayer);
    // Plays on a source of another object, tracked while it plays, never pooled.
    void PlayOn(const SoundInfo& aSoundInfo, eng::AudioSource* aAudioSource, bool aIs3D);
    void Stop();
    void Stop(const SoundInfo& aSoundInfo);
    void Pause(const SoundInfo& aSoundInfo);
    void Resume(const SoundInfo& aSoundInfo);
    // Sets at once (aTime 0, which ends a running fade) or fades the volume of the sound's sources.
    void SetVolume(const SoundInfo& aSoundInfo, float aVolume, float aTime);
    void SetPitch(const SoundInfo& aSoundInfo, float aPitch);
    [[nodiscard]] bool IsPlaying(const SoundInfo& aSoundInfo) const;
    [[nodiscard]] bool IsPlaying() const { return !mPlayingAudioSource.empty(); }
    // Frees finished sources, then advances the fades by aDeltaTime seconds.
    void FrameStep(float aDeltaTime);

    // Read by tests and the trace.
    [[nodiscard]] std::size_t AvailableCount() const { return mAvailableAudioSource.size(); }
    [[nodiscard]] std::size_t AvailableSubLayerCount() const { return mAvailableSubLayerAudioSources.size(); }
    [[nodiscard]] std::size_t PlayingCount() const { return mPlayingAudioSource.size(); }
    [[nodiscard]] std::size_t FadeCount() const { return mPlayingSoundSettings.size(); }
    [[nodiscard]] std::vector<eng::AudioSource*> SourcesOf(const SoundInfo& aSoundInfo) const;

private:
    eng::AudioSource* AddSource(const std::string& aMixerGroup, std::deque<eng::Ref<eng::AudioSource>>& aQueue);
    void Start(const SoundInfo& aSoundInfo, eng::AudioSource& aSource);
    // Frees a source: its sound stops, its fade ends, a pooled one goes back to its queue.
    void Free(const eng::Ref<eng::AudioSource>& aSource);
    // Ends the fade of aSource, if any.
    void DropFade(const eng::AudioSource* aSource);
    const std::vector<eng::Ref<eng::AudioSource>>* ListOf(const SoundInfo& aSoundInfo) const;

    std::set<ClipKey> mPlayingMainSounds;
    std::set<ClipKey> mPlayingSubLayerSounds;
    std::map<ClipKey, std::vector<eng::Ref<eng::AudioSource>>> mUsedAudioSourceMap;
    std::vector<PlayingSoundSettings> mPlayingSoundSettings;
    unsigned mNbAudioSource = 0;
    bool mIsAutoIncrease = false;
    std::string mMixerGroup;
    std::vector<std::string> mLayeredMixerGroups;
    std::deque<eng::Ref<eng::AudioSource>> mAvailableAudioSource;
    std::deque<eng::Ref<eng::AudioSource>> mAvailableSubLayerAudioSources;
    std::vector<eng::Ref<eng::AudioSource>> mPlayingAudioSource;
};

}  // namespace game

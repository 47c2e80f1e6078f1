/*
 * Lends pooled audio sources to sounds and takes them back when they finish. Init fills one queue
 * of ordinary sources and one of sub-layer sources; Play takes a source from the front of a queue,
 * and Start sets it up and lists it both as playing and under its clip. Stop, pause, pitch and
 * volume calls find their sources through that clip list. FrameStep has to run each frame: it
 * passes finished sources to Free, which undoes the listing and refills the queues, and then moves
 * the fades on.
 */
#include "game/audio/SoundDiffuser.h"

#include <algorithm>
#include <random>

#include "engine/core/SceneObject.h"
#include "engine/world/World.h"
#include "game/audio/SoundVariety.h"

namespace game {
namespace {

// Draws a pitch around 1 from the world's SoundVariety generator: a variation of 0.1 gives 0.9 to
// 1.1. The variation has to stay below 1, as SoundInfo's field check asks, or the lower end would
// reach 0.
float RandomPitch(eng::World& aWorld, float aVariation) {
    std::uniform_real_distribution<float> pick(1.0f - aVariation, 1.0f + aVariation);
    return pick(SoundVariety::Of(aWorld));
}

// Compares by the current target of each reference, so passing nullptr removes the references
// whose source has been destroyed.
template <class List>
void RemoveSource(List& aList, const eng::AudioSource* aSource) {
    aList.erase(std::remove_if(aList.begin(), aList.end(),
                               [&](const eng::Ref<eng::AudioSource>& r) { return r.Get() == aSource; }),
                aList.end());
}

}  // namespace

void SoundDiffuser::Init(const std::string& aName, unsigned aNbAudioSource, bool aIsAutoIncrease,
                         const std::string& aMixerGroup, const std::vector<std::string>& aLayeredMixerGroups) {
    GetObject().SetName(aName);
    mNbAudioSource = aNbAudioSource;
    mIsAutoIncrease = aIsAutoIncrease;
    mMixerGroup = aMixerGroup;
    mLayeredMixerGroups = aLayeredMixerGroups;
    for (unsigned i = 0; i < mNbAudioSource; ++i) AddSource(mMixerGroup, mAvailableAudioSource);
    // Each extra mixer group gets one sub-layer source, so these groups set how many layers can
    // sound at the same time.
    for (const std::string& group : mLayeredMixerGroups) AddSource(group, mAvailableSubLayerAudioSources);
}

eng::AudioSource* SoundDiffuser::AddSource(const std::string& aMixerGroup,
                                           std::deque<eng::Ref<eng::AudioSource>>& aQueue) {
    auto* source = GetObject().AddComponent<eng::AudioSource>();
    // With no group name the source keeps the output it was created with.
    if (!aMixerGroup.empty()) source->SetOutputGroup(aMixerGroup);
    aQueue.emplace_back(source);
    return source;
}

eng::AudioSource* SoundDiffuser::Play(const SoundInfo& aSoundInfo, bool aIsSubLayer) {
    auto& queue = aIsSubLayer ? mAvailableSubLayerAudioSources : mAvailableAudioSource;
    // The pool grows by one source at a time and just for ordinary sounds; a sub-layer request
    // with an empty queue returns nullptr.
    if (!aIsSubLayer && queue.empty() && mIsAutoIncrease) AddSource(mMixerGroup, queue);
    // A queued source destroyed from outside is skipped.
    while (!queue.empty() && !queue.front()) queue.pop_front();
    if (queue.empty()) return nullptr;
    eng::AudioSource* source = queue.front().Get();
    queue.pop_front();
    Start(aSoundInfo, *source);
    (aIsSubLayer ? mPlayingSubLayerSounds : mPlayingMainSounds).insert(aSoundInfo.mClip.get());
    return source;
}

void SoundDiffuser::Start(const SoundInfo& aSoundInfo, eng::AudioSource& aSource) {
    DropFade(&aSource);  // a new sound starts at its own volume
    aSource.SetClip(aSoundInfo.mClip);
    aSource.SetLoop(aSoundInfo.m_IsLooping);
    aSource.SetVolume(aSoundInfo.m_Volume);
    // A custom bus replaces the group given by AddSource, and Free puts the diffuser's group back
    // on an ordinary source.
    if (!aSoundInfo.m_CustomAudioBus.empty()) aSource.SetOutputGroup(aSoundInfo.m_CustomAudioBus);
    // The pitch is written even without variation, since a reused source may still carry the pitch
    // of its last sound.
    aSource.SetPitch(aSoundInfo.m_PitchVariation > 0.0f ? RandomPitch(GetWorld(), aSoundInfo.m_PitchVariation) : 1.0f);
    mPlayingAudioSource.emplace_back(&aSource);
    // The clip's address is the key that later calls use to find this source; it is compared and
    // never dereferenced here.
    mUsedAudioSourceMap[aSoundInfo.mClip.get()].emplace_back(&aSource);
    aSource.Play();
}

void SoundDiffuser::PlayOn(const SoundInfo& aSoundInfo, eng::AudioSource* aAudioSource, bool aIs3D) {
    if (!aAudioSource) return;
    Start(aSoundInfo, *aAudioSource);
    mPlayingMainSounds.insert(aSoundInfo.mClip.get());
    // A blend of 1 makes the source fully positional and 0 makes it plain 2D. Start does not touch
    // this value, so it is set here for each call.
    aAudioSource->SetSpatialBlend(aIs3D ? 1.0f : 0.0f);
}

void SoundDiffuser::Free(const eng::Ref<eng::AudioSource>& aSource) {
    eng::AudioSource* source = aSource.Get();
    // A destroyed source can no longer tell its clip, so the lists of all clips are searched for
    // dead references and emptied lists are removed. One such call clears them all, which is why
    // FrameStep checks its index again.
    if (!source) {
        for (auto it = mUsedAudioSourceMap.begin(); it != mUsedAudioSourceMap.end();) {
            RemoveSource(it->second, nullptr);
            it = it->second.empty() ? mUsedAudioSourceMap.erase(it) : std::next(it);
        }
        RemoveSource(mPlayingAudioSource, nullptr);
        return;
    }
    // Read before the clip is cleared at the end, because it is the key under which Start listed
    // the source.
    const ClipKey clip = source->GetClip().get();
    if (auto it = mUsedAudioSourceMap.find(clip); it != mUsedAudioSourceMap.end()) {
        RemoveSource(it->second, source);
        if (it->second.empty()) mUsedAudioSourceMap.erase(it);
    }
    RemoveSource(mPlayingAudioSource, source);
    DropFade(source);
    source->Stop();
    if (&source->GetObject() != &GetObject()) return;  // a PlayOn source belongs to its own object
    if (!mPlayingMainSounds.count(clip) && mPlayingSubLayerSounds.count(clip)) {
        mPlayingSubLayerSounds.erase(clip);
        mAvailableSubLayerAudioSources.emplace_back(source);
    } else {
        // Undoes a custom bus set by Start, which would otherwise carry over to the next sound on
        // this source.
        source->SetOutputGroup(mMixerGroup);
        mAvailableAudioSource.emplace_back(source);
    }
    source->SetClip(nullptr);
}

void SoundDiffuser::DropFade(const eng::AudioSource* aSource) {
    const auto ofSource = [&](const PlayingSoundSettings& s) { return s.mAudioSource.Get() == aSource; };
    mPlayingSoundSettings.erase(std::remove_if(mPlayingSoundSettings.begin(), mPlayingSoundSettings.end(), ofSource),
                                mPlayingSoundSettings.end());
}

// The pointer leads into the map and is good only until Free erases that clip's entry.
const std::vector<eng::Ref<eng::AudioSource>>* SoundDiffuser::ListOf(const SoundInfo& aSoundInfo) const {
    auto it = mUsedAudioSourceMap.find(aSoundInfo.mClip.get());
    return it == mUsedAudioSourceMap.end() ? nullptr : &it->second;
}

std::vector<eng::AudioSource*> SoundDiffuser::SourcesOf(const SoundInfo& aSoundInfo) const {
    std::vector<eng::AudioSource*> sources;
    if (const auto* list = ListOf(aSoundInfo))
        for (const auto& s : *list)
            if (s) sources.push_back(s.Get());
    return sources;
}

void SoundDiffuser::Stop() {
    const auto playing = mPlayingAudioSource;  // freeing edits the list
    for (const auto& source : playing) Free(source);
}

void SoundDiffuser::Stop(const SoundInfo& aSoundInfo) {
    const auto* list = ListOf(aSoundInfo);
    if (!list) return;
    // Works on a copy, because Free shrinks the list and erases it from the map once it is empty.
    const auto sources = *list;
    for (const auto& source : sources) Free(source);
}

void SoundDiffuser::Pause(const SoundInfo& aSoundInfo) {
    for (eng::AudioSource* source : SourcesOf(aSoundInfo)) source->Pause();
}

void SoundDiffuser::Resume(const SoundInfo& aSoundInfo) {
    for (eng::AudioSource* source : SourcesOf(aSoundInfo)) source->UnPause();
}

void SoundDiffuser::SetPitch(const SoundInfo& aSoundInfo, float aPitch) {
    for (eng::AudioSource* source : SourcesOf(aSoundInfo)) source->SetPitch(aPitch);
}

// Asks the sources themselves, so a finished sound reads as not playing even before FrameStep
// frees it. The overload without a sound looks only at whether the playing list is empty.
bool SoundDiffuser::IsPlaying(const SoundInfo& aSoundInfo) const {
    const auto sources = SourcesOf(aSoundInfo);
    return std::any_of(sources.begin(), sources.end(), [](const eng::AudioSource* s) { return s->IsPlaying(); });
}

void SoundDiffuser::SetVolume(const SoundInfo& aSoundInfo, float aVolume, float aTime) {
    for (eng::AudioSource* source : SourcesOf(aSoundInfo)) {
        if (aTime <= 0.0f) {
            DropFade(source);  // set at once: a running fade must not take it back
            source->SetVolume(aVolume);
            continue;
        }
        // Reusing the source's running fade keeps it to one fade per source; two would overwrite
        // each other's volume each frame.
        auto fade = std::find_if(mPlayingSoundSettings.begin(), mPlayingSoundSettings.end(),
                                 [&](const PlayingSoundSettings& s) { return s.mAudioSource.Get() == source; });
        if (fade == mPlayingSoundSettings.end()) {
            mPlayingSoundSettings.push_back({});
            fade = std::prev(mPlayingSoundSettings.end());
            fade->mAudioSource = source;
        }
        fade->mTimeToLerp = aTime;
        // Starts from the volume heard now, so a change of direction does not jump: a fade from 1
        // to 0 that is turned round at 0.4 climbs from 0.4.
        fade->mInitialVolume = source->GetVolume();
        fade->mTargetVolume = aVolume;
        fade->mTime = 0.0f;
    }
}

void SoundDiffuser::FrameStep(float aDeltaTime) {
    // Runs backwards because Free removes entries from this list as it goes.
    for (std::size_t i = mPlayingAudioSource.size(); i-- > 0;) {
        if (i >= mPlayingAudioSource.size()) continue;  // freeing a destroyed source drops several
        // A copy of the reference, since Free erases the list entry it came from.
        const eng::Ref<eng::AudioSource> source = mPlayingAudioSource[i];
        if (!source || !source->IsPlaying()) Free(source);
    }
    for (std::size_t i = mPlayingSoundSettings.size(); i-- > 0;) {
        PlayingSoundSettings& fade = mPlayingSoundSettings[i];
        eng::AudioSource* source = fade.mAudioSource.Get();
        if (!source) {
            mPlayingSoundSettings.erase(mPlayingSoundSettings.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Progress is a share of the fade time: 0.1 s of a 2 s fade adds 0.05. The divisor is
        // above 0 because SetVolume creates fades only for a positive time.
        fade.mTime += aDeltaTime / fade.mTimeToLerp;
        // The cap at 1 keeps a long frame from overshooting: from 1 to 0 the volume is 0.75 at
        // progress 0.25, and 0 at progress 1.3.
        source->SetVolume(fade.mInitialVolume + (fade.mTargetVolume - fade.mInitialVolume) * std::min(fade.mTime, 1.0f));
        if (fade.mTime >= 1.0f)
            mPlayingSoundSettings.erase(mPlayingSoundSettings.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace game

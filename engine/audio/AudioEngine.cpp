/*
 * Makes clips from JSON descriptions and ties playing sources to a fixed set of voice slots. A
 * source takes a slot in StartVoice, and the next OnFrame sends its start command with gains
 * worked out from mixer group, position and listener. Later frames send only changes. The voice
 * mixer reports finished voices back, and CollectFinished then frees the slot and its clip. A
 * generation number in each slot tells its current sound from earlier ones. Commands the mixer has
 * no room for wait in a list that keeps their order.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/audio/SilentAudioOutput.h"
#include "engine/world/World.h"
#include "engine/core/Log.h"
#include "engine/scene/Content.h"

namespace eng {

AudioEngine::AudioEngine(World& aWorld, std::unique_ptr<AudioOutput> aOutput)
    : mWorld(aWorld), mVoices(std::make_unique<VoiceMixer>()), mMixer(AudioMixer::Default()) {
    // Without content, or without these texts, the default mixer stays and there are no clip
    // descriptions.
    if (const Content* content = aWorld.GetContent()) {
        if (auto text = content->ReadText("audio/mixer.json")) {
            std::string error;
            if (auto mixer = AudioMixer::FromJson(*text, error)) mMixer = std::move(*mixer);
            else Log::Error("content/audio/mixer.json: " + error + "; the default mixer is used");
        }
        if (auto text = content->ReadText("audio/sounds.json")) {
            std::string error;
            if (!LoadClipDescriptions(*text, error)) Log::Error("content/audio/sounds.json: " + error);
        }
    }
    if (const MixerSnapshot* first = mMixer.FindSnapshot("Default")) mMixer.TransitionTo(*first, 0.0f);

    std::string error;
    if (!aOutput) aOutput = std::make_unique<SilentAudioOutput>();
    // The output is opened on the voice mixer, which must exist by now and outlive the output. The
    // member order ensures this: mOutput is declared after mVoices and so is destroyed first.
    if (!aOutput->Open(*mVoices, error)) {
        Log::Warning("No sound output (" + aOutput->Name() + ": " + error + "); sounds are silent.");
        aOutput = std::make_unique<SilentAudioOutput>();
        aOutput->Open(*mVoices, error);
    }
    mOutput = std::move(aOutput);
}

AudioEngine::~AudioEngine() {
    if (mOutput) mOutput->Close();
}

AudioEngine& AudioEngine::Install(World& aWorld, std::unique_ptr<AudioOutput> aOutput) {
    return aWorld.Add<AudioEngine>({FramePhase::AfterLateUpdate}, aWorld, std::move(aOutput));
}

bool AudioEngine::LoadClipDescriptions(std::string_view aJson, std::string& aError) {
    // Parsing is told not to throw; bad JSON comes back as a discarded value. The checks run
    // before anything is cleared, so a failed load leaves the old descriptions and clips in place.
    const auto doc = nlohmann::json::parse(aJson, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("clips") || !doc["clips"].is_object()) {
        aError = "expected {\"clips\": {\"name\": description, ...}}";
        return false;
    }
    mDescriptions.clear();
    // Each description is kept as JSON text and is read again only when its clip is made.
    for (const auto& [name, description] : doc["clips"].items()) mDescriptions[name] = description.dump();
    for (auto& [name, clip] : mClips) mRetired.push_back(clip);
    mClips.clear();
    mMaking.clear();
    mOnWorker.clear();  // waits for the clips still in the making
    // Names that failed before get another chance with the new descriptions.
    mBadClips.clear();
    return true;
}

// Looks in order at finished clips, clips on a worker, clips made in pieces, names known to fail,
// and last the descriptions. A clip in the making is thus finished rather than begun a second
// time.
AudioClipPtr AudioEngine::GetClip(std::string_view aName) {
    if (auto it = mClips.find(aName); it != mClips.end()) return it->second;
    const std::string name(aName);
    if (auto working = mOnWorker.find(aName); working != mOnWorker.end()) {
        // Blocks until the worker is done; only then may this thread touch the synthesis.
        working->second.done.get();
        AudioClipPtr clip = KeepMade(name, *working->second.synthesis);
        mOnWorker.erase(working);
        return clip;
    }
    if (auto making = mMaking.find(aName); making != mMaking.end()) {
        std::unique_ptr<ClipSynthesis> synthesis = std::move(making->second);
        mMaking.erase(making);
        // Step returns true once the clip is complete, so this does all the remaining work within
        // the call.
        while (!synthesis->Step(MAX_SYNTH_SECONDS)) {
        }
        return KeepMade(name, *synthesis);
    }
    if (std::find(mBadClips.begin(), mBadClips.end(), name) != mBadClips.end()) return nullptr;
    auto description = mDescriptions.find(aName);
    if (description == mDescriptions.end()) {
        Log::Error("No audio clip named " + name);
        mBadClips.push_back(name);
        return nullptr;
    }
    std::string error;
    AudioClipPtr clip = SynthesizeClip(name, description->second, error);
    if (!clip) {
        NoteImpossible(name, error);
        return nullptr;
    }
    mClips[name] = clip;
    return clip;
}

void AudioEngine::PrepareClip(std::string_view aName) {
    // IsClipReady is also true for unknown and failed names. Past this line the name is certain to
    // have a description, which the unchecked find below relies on.
    if (mMaking.count(aName) || mOnWorker.count(aName) || IsClipReady(aName)) return;
    if (!mClipWorker && mClipWorkPerFrame <= 0.0) {
        (void)GetClip(aName);
        return;
    }
    const std::string name(aName);
    std::string error;
    auto synthesis = ClipSynthesis::Start(name, mDescriptions.find(aName)->second, error);
    if (!synthesis) {
        NoteImpossible(name, error);
        return;
    }
    if (!mClipWorker) {
        mMaking.emplace(name, std::move(synthesis));
        return;
    }
    // The synthesis is the worker's alone until its work is done.
    std::shared_ptr<ClipSynthesis> shared = std::move(synthesis);
    try {
        // The lambda holds its own reference, so the synthesis lives as long as the thread needs
        // it. If no thread can be started, std::async throws before the map is changed, and the
        // untouched synthesis is completed here instead.
        mOnWorker.emplace(name, ClipOnWorker{shared, std::async(std::launch::async, [shared] {
                                                 while (!shared->Step(MAX_SYNTH_SECONDS)) {
                                                 }
                                             })});
    } catch (const std::system_error& e) {
        Log::Warning("No worker thread for the audio clip " + name + " (" + e.what() + "); it is made at once");
        while (!shared->Step(MAX_SYNTH_SECONDS)) {
        }
        KeepMade(name, *shared);
    }
}

bool AudioEngine::IsClipReady(std::string_view aName) const {
    if (mMaking.count(aName)) return false;
    if (auto working = mOnWorker.find(aName); working != mOnWorker.end()) {
        if (mWaitForWorker) working->second.done.wait();
        // A wait of zero only polls. A finished worker counts as ready even before OnFrame has
        // moved its clip to mClips, since GetClip can collect it without waiting.
        return working->second.done.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    return mClips.count(aName) || !mDescriptions.count(aName) ||
           std::find(mBadClips.begin(), mBadClips.end(), aName) != mBadClips.end();
}

void AudioEngine::NoteImpossible(const std::string& aName, const std::string& aError) {
    Log::Error("Audio clip " + aName + " cannot be made: " + aError + "; it stays silent");
    mBadClips.push_back(aName);
}

// Callers come here only after Step has returned true, on this thread or on a worker whose future
// is ready.
AudioClipPtr AudioEngine::KeepMade(const std::string& aName, ClipSynthesis& aSynthesis) {
    AudioClipPtr clip = aSynthesis.Clip();
    mClips[aName] = clip;
    return clip;
}

// A description is enough: the clip may not be made yet, or may already have proved impossible.
bool AudioEngine::HasClip(std::string_view aName) const {
    return mClips.count(aName) || mDescriptions.count(aName);
}

std::vector<std::string> AudioEngine::ClipNames() const {
    std::vector<std::string> names;
    for (const auto& [name, description] : mDescriptions) names.push_back(name);
    return names;
}

// GetClip looks in mClips first, so a clip added here wins over a description of the same name.
void AudioEngine::AddClip(AudioClipPtr aClip) {
    if (!aClip) return;
    if (auto it = mClips.find(aClip->Name()); it != mClips.end()) mRetired.push_back(it->second);
    mClips[aClip->Name()] = std::move(aClip);
}

AudioListener* AudioEngine::ActiveListener() const { return mListeners.empty() ? nullptr : mListeners.back(); }

void AudioEngine::ListenerEnabled(AudioListener& aListener, bool aEnabled) {
    // Removing first keeps a listener from being listed twice and moves one that is enabled again
    // to the back, where ActiveListener looks. When the active one is disabled, the one enabled
    // before it takes over.
    mListeners.erase(std::remove(mListeners.begin(), mListeners.end(), &aListener), mListeners.end());
    if (aEnabled) mListeners.push_back(&aListener);
}

// Counts paused sounds and those still waiting for their start, but not stopped ones whose clip is
// still held.
std::size_t AudioEngine::PlayingVoices() const {
    return static_cast<std::size_t>(
        std::count_if(mSlots.begin(), mSlots.end(), [](const Slot& s) { return s.source != nullptr; }));
}

void AudioEngine::Send(const VoiceCommand& aCommand) {
    // Order matters: nothing overtakes a command that is already waiting.
    if (!mOverflow.empty() || !mVoices->Send(aCommand)) mOverflow.push_back(aCommand);
}

void AudioEngine::StartVoice(AudioSource& aSource) {
    const AudioClip* clip = aSource.mClip.get();
    if (!clip || mClosed) return;
    for (std::size_t i = 0; i < mSlots.size(); ++i) {
        Slot& slot = mSlots[i];
        // A stopped slot has no source but keeps its clip until its finish is reported, so both
        // must be empty before reuse.
        if (slot.source || slot.clip) continue;
        slot.source = &aSource;
        slot.clip = aSource.mClip;
        // If slot 3 goes from generation 7 to 8, a late finish report or stop meant for 7 no
        // longer matches and is ignored.
        ++slot.generation;
        aSource.mVoice = static_cast<int>(i);
        aSource.mGeneration = slot.generation;
        aSource.mPlaying = true;
        aSource.mPaused = false;
        aSource.mSentLeft = aSource.mSentRight = aSource.mSentPitch = -1.0f;
        // The voice starts at this frame's update, at its level from the first sample.
        slot.started = false;
        return;
    }
    if (!mWarnedNoVoice) Log::Warning("Too many sounds at once: a sound was not played.");
    mWarnedNoVoice = true;
}

void AudioEngine::StopVoice(AudioSource& aSource) {
    if (aSource.mVoice < 0) return;
    Slot& slot = mSlots[static_cast<std::size_t>(aSource.mVoice)];
    // The slot may have passed to another sound since; its voice must not be stopped by the old
    // owner.
    if (slot.source != &aSource || slot.generation != aSource.mGeneration) return;
    slot.source = nullptr;
    // No finish report will come for a voice that was never started, so the clip is released here;
    // otherwise the slot would stay taken.
    if (!slot.started) {  // never reached the audio thread
        slot.clip.reset();
        return;
    }
    // The slot keeps the clip until the audio thread has let go of it.
    VoiceCommand stop;
    stop.kind = VoiceCommand::Kind::Stop;
    stop.voice = static_cast<std::uint16_t>(aSource.mVoice);
    stop.generation = slot.generation;
    Send(stop);
}

// Clears the slots' pointers to the source so that later frames do not reach through them. It
// sends no stop: a started slot keeps its clip until the voice is reported finished.
void AudioEngine::Forget(AudioSource& aSource) {
    for (Slot& slot : mSlots) {
        if (slot.source != &aSource) continue;
        slot.source = nullptr;
        if (!slot.started) slot.clip.reset();
    }
}

void AudioEngine::CollectFinished() {
    VoiceFinished done;
    while (mVoices->PollFinished(done)) {
        if (done.voice >= mSlots.size()) continue;
        Slot& slot = mSlots[done.voice];
        if (slot.generation != done.generation) continue;
        // The source is already gone from the slot if it was stopped or forgotten; then only the
        // clip is left to release.
        if (AudioSource* source = slot.source) {
            source->mPlaying = false;
            source->mPaused = false;
            source->mVoice = -1;
        }
        slot.source = nullptr;
        slot.clip.reset();
    }
}

void AudioEngine::UpdateVoices() {
    // With no listener enabled, sounds are heard from the origin with no rotation.
    Vector3 ears = Vector3::Zero();
    Quaternion facing = Quaternion::Identity();
    if (AudioListener* listener = ActiveListener()) {
        ears = listener->GetObject().GetPosition();
        facing = listener->GetObject().GetRotation();
    }
    const Vector3 right = facing * Vector3::Right();
    for (std::size_t i = 0; i < mSlots.size(); ++i) {
        AudioSource* source = mSlots[i].source;
        if (!source) continue;
        // Group 0 is the master; an empty name means it, and an unknown one falls back to it
        // below.
        int group = source->m_OutputGroup.empty() ? 0 : mMixer.FindGroup(source->m_OutputGroup);
        if (group < 0) {
            if (std::find(mUnknownGroups.begin(), mUnknownGroups.end(), source->m_OutputGroup) == mUnknownGroups.end()) {
                Log::Warning("No mixer group named " + source->m_OutputGroup + "; its sounds go to the master");
                mUnknownGroups.push_back(source->m_OutputGroup);
            }
            group = 0;
        }
        const float level = source->m_Volume * mMixer.GroupGain(group);
        float left = level, rightGain = level;
        const float blend = source->m_SpatialBlend;
        if (blend > 0.0f) {
            const Vector3 offset = source->GetObject().GetPosition() - ears;
            const float distance = offset.Magnitude();
            // Full level up to distance 1, then 1 / distance: 0.25 at 4, and 0.002 from 500
            // onwards.
            const float falloff = distance <= MIN_DISTANCE ? 1.0f : MIN_DISTANCE / std::min(distance, MAX_DISTANCE);
            // Pan is the sideways part of the direction, from -1 at the left to 1 at the right. A
            // source almost at the ears is centred, which avoids dividing by a distance of zero.
            const float pan = distance > 1e-4f ? std::clamp(Vector3::Dot(offset / distance, right), -1.0f, 1.0f) : 0.0f;
            // Pan maps to an angle from 0 to a quarter turn. In the centre, cosine and sine times
            // the square root of 2 are both 1, so the level is unchanged. Fully right gives 0 and
            // about 1.41, which keeps the summed power constant.
            const float angle = (pan + 1.0f) * std::numbers::pi_v<float> / 4.0f;
            const float l3 = std::cos(angle) * std::numbers::sqrt2_v<float> * falloff;
            const float r3 = std::sin(angle) * std::numbers::sqrt2_v<float> * falloff;
            // Blend mixes the flat and the positioned gain. At 0.5, a near sound fully to the
            // right gets 0.5 of the level on the left and about 1.21 on the right.
            left = level * ((1.0f - blend) + blend * l3);
            rightGain = level * ((1.0f - blend) + blend * r3);
        }
        const bool start = !mSlots[i].started;
        // Exact comparison is enough, because these are the very values last sent; an unchanged
        // source then costs no command. A start is sent in any case.
        if (!start && left == source->mSentLeft && rightGain == source->mSentRight &&
            source->m_Pitch == source->mSentPitch && source->mPaused == source->mSentPaused &&
            source->m_Loop == source->mSentLoop)
            continue;
        VoiceCommand update;
        update.kind = start ? VoiceCommand::Kind::Start : VoiceCommand::Kind::Update;
        // The command carries a plain pointer; the slot's shared pointer keeps the clip alive
        // while the voice may read it.
        update.clip = mSlots[i].clip.get();
        mSlots[i].started = true;
        update.voice = static_cast<std::uint16_t>(i);
        update.generation = mSlots[i].generation;
        update.loop = source->m_Loop;
        update.paused = source->mPaused;
        update.pitch = source->m_Pitch;
        update.gainLeft = left;
        update.gainRight = rightGain;
        Send(update);
        source->mSentLeft = left;
        source->mSentRight = rightGain;
        source->mSentPitch = source->m_Pitch;
        source->mSentPaused = source->mPaused;
        source->mSentLoop = source->m_Loop;
    }
}

void AudioEngine::ReplaceLostOutput() {
    Log::Warning("The sound device " + mOutput->Name() + " went away; sounds are silent from now on.");
    // The old output is closed before the silent one opens on the same voice mixer. Slots and
    // generations stay valid, so the sources need no restart.
    mOutput->Close();
    std::string error;
    auto silent = std::make_unique<SilentAudioOutput>();
    silent->Open(*mVoices, error);
    mOutput = std::move(silent);
}

void AudioEngine::OnFrame(FramePhase aPhase) {
    (void)aPhase;
    if (mClosed) return;
    if (!mOutput->IsAlive()) ReplaceLostOutput();
    // Collects finished workers without waiting for the others. Erasing returns the next entry, so
    // the loop advances in one place only.
    for (auto working = mOnWorker.begin(); working != mOnWorker.end();) {
        if (working->second.done.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++working;
            continue;
        }
        working->second.done.get();
        KeepMade(working->first, *working->second.synthesis);
        working = mOnWorker.erase(working);
    }
    mLastClipWork = 0.0;
    if (!mMaking.empty()) {
        const auto began = std::chrono::steady_clock::now();
        // One clip is worked on each frame, the first in name order, so a clip prepared later can
        // go ahead of one already begun.
        auto first = mMaking.begin();
        if (first->second->Step(mClipWorkPerFrame)) {
            KeepMade(first->first, *first->second);
            mMaking.erase(first);
        }
        mLastClipWork = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    }
    // Finished voices are collected before the update, so no command is made for a sound that has
    // already ended.
    CollectFinished();
    mMixer.Advance(mWorld.GetTime().unscaledDeltaTime);
    UpdateVoices();
    // Waiting commands go out oldest first and stop at the first refusal; the rest stay in order
    // for the next frame.
    std::size_t sent = 0;
    while (sent < mOverflow.size() && mVoices->Send(mOverflow[sent])) ++sent;
    mOverflow.erase(mOverflow.begin(), mOverflow.begin() + static_cast<std::ptrdiff_t>(sent));
    mOutput->OnFrame(mWorld.GetTime().unscaledDeltaTime);
    // Collected again, so that voices that ended while the output ran free their slots this frame.
    CollectFinished();
    // Replaced clips are let go only when no slot has a source; a stopped voice still finishing
    // holds its clip through its slot.
    if (!mRetired.empty() && PlayingVoices() == 0) mRetired.clear();
}

void AudioEngine::OnApplicationPause(bool aPaused) {
    if (!mClosed) mOutput->SetPaused(aPaused);
}

void AudioEngine::OnQuit() {
    if (mClosed) return;
    // From here on OnFrame does nothing and StartVoice takes no slot. The destructor closes the
    // output again, so an output must accept a second Close.
    mClosed = true;
    mOutput->Close();
}

}  // namespace eng

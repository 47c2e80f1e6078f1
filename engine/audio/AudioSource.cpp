/*
 * Turns play, stop and pause requests on a component into calls on its world's AudioEngine,
 * passing itself as the voice's owner. Play and Stop call the engine at once, while pausing and
 * the setters only change fields here. Disabling or destroying the component ends its sound.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/world/World.h"
#include "engine/core/Log.h"
#include "engine/scene/Fields.h"

namespace eng {
namespace {

// One line per world when sources play with no audio system.
struct NoEngineWarned {
    bool warned = false;
};

}  // namespace

void AudioSource::Describe(Fields<AudioSource>& f) {
    f.Field("m_Loop", &AudioSource::m_Loop);
    f.Field("m_Volume", &AudioSource::m_Volume);
    f.Field("m_Pitch", &AudioSource::m_Pitch);
    f.Field("m_SpatialBlend", &AudioSource::m_SpatialBlend);
    f.Field("m_OutputGroup", &AudioSource::m_OutputGroup);
}

// Only Play looks the engine up here, so a silent world logs its one warning when a clip would
// have sounded, not on Stop or teardown.
AudioEngine* AudioSource::Engine() const {
    AudioEngine* engine = GetWorld().TryGet<AudioEngine>();
    if (!engine) {
        auto& warned = GetWorld().Local<NoEngineWarned>();
        if (!warned.warned) Log::Warning("This world has no audio system: sounds are silent.");
        warned.warned = true;
    }
    return engine;
}

void AudioSource::SetVolume(float aVolume) { m_Volume = std::clamp(aVolume, 0.0f, 1.0f); }
// Four octaves either way: 2 to the power -4 is 1/16 and 2 to the power 4 is 16.
void AudioSource::SetPitch(float aPitch) { m_Pitch = std::clamp(aPitch, 1.0f / 16.0f, 16.0f); }
void AudioSource::SetSpatialBlend(float aBlend) { m_SpatialBlend = std::clamp(aBlend, 0.0f, 1.0f); }

void AudioSource::Play() {
    if (mPlaying) Stop();
    // Checked after the Stop above, so playing with a null clip still ends the old sound.
    if (!mClip) return;
    if (AudioEngine* engine = Engine()) engine->StartVoice(*this);
}

void AudioSource::Stop() {
    if (!mPlaying) return;
    if (AudioEngine* engine = GetWorld().TryGet<AudioEngine>()) engine->StopVoice(*this);
    // Cleared after StopVoice, which therefore still sees the source's mVoice.
    mPlaying = false;
    mPaused = false;
    mVoice = -1;
}

void AudioSource::Pause() {
    if (mPlaying) mPaused = true;
}

void AudioSource::UnPause() { mPaused = false; }

void AudioSource::OnCreate() {
    // Described fields can be filled without the setters, so an authored 1.5 becomes 1 here.
    m_Volume = std::clamp(m_Volume, 0.0f, 1.0f);
    m_SpatialBlend = std::clamp(m_SpatialBlend, 0.0f, 1.0f);
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    Stop();
    if (AudioEngine* engine = GetWorld().TryGet<AudioEngine>()) engine->Forget(*this);
}

}  // namespace eng

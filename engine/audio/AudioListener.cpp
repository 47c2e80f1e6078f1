/*
 * Tells the world's audio engine, if it has one, when a listener becomes enabled or disabled;
 * without one, nothing happens.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioEngine.h"
#include "engine/world/World.h"

namespace eng {

void AudioListener::OnEnable() {
    if (AudioEngine* engine = GetWorld().TryGet<AudioEngine>()) engine->ListenerEnabled(*this, true);
}

void AudioListener::OnDisable() {
    if (AudioEngine* engine = GetWorld().TryGet<AudioEngine>()) engine->ListenerEnabled(*this, false);
}

}  // namespace eng

/*
 * Hands the audio source and listener component types to the shared registry, one Register call
 * per type.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/ComponentRegistry.h"

namespace eng {

void RegisterAudioTypes() {
    ComponentRegistry& r = ComponentRegistry::Get();
    r.Register<AudioSource>();
    r.Register<AudioListener>();
}

}  // namespace eng

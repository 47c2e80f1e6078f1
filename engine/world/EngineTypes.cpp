/*
 * Calls the registration function of each engine area in turn, render first and media last, so one
 * call covers all six.
 */
#include "engine/world/EngineTypes.h"

#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/media/MediaTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"

namespace eng {

void RegisterEngineTypes() {
    RegisterRenderTypes();
    RegisterAudioTypes();
    RegisterUiTypes();
    RegisterAnimTypes();
    RegisterPhysicsTypes();
    RegisterMediaTypes();
}

}  // namespace eng

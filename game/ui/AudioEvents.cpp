/*
 * Writes the event name and the object's path to the world's trace, or does nothing when the world
 * has none.
 */
#include "game/ui/AudioEvents.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Trace.h"
#include "engine/world/World.h"

namespace game {

void PostAudioEvent(std::string_view aEvent, const eng::SceneObject& aObject) {
    eng::Trace* trace = aObject.GetWorld().GetTrace();
    if (!trace) return;
    const std::string path = aObject.GetPath();
    trace->Write("audio", {{"event", aEvent}, {"object", path}});
}

}  // namespace game

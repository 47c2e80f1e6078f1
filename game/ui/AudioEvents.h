#pragma once
// Named audio events posted on a scene object. Until a sound engine plays
// them, each posting is written to the trace as an "audio" record.
#include <string_view>

namespace eng {
class SceneObject;
}

namespace game {

// Posts aEvent on aObject (the trace names the object by its path).
void PostAudioEvent(std::string_view aEvent, const eng::SceneObject& aObject);

}  // namespace game

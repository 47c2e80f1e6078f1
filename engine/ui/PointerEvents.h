#pragma once
// What the UI system tells the widgets under the pointer.
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/math/Vector.h"

namespace eng {

class SceneObject;

enum class PointerEventType { PointerDown, PointerUp, PointerClick };

struct PointerEventData {
    Vector2 position;  // canvas units
    PointerButton button = PointerButton::Primary;
    Ref<SceneObject> pressed;  // the object the press went to
};

// Implemented by components that take pointer events (widgets, triggers).
class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointerEvent(PointerEventType aType, const PointerEventData& aData) = 0;
};

}  // namespace eng

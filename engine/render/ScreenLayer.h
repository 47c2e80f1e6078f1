#pragma once
// What the renderer draws above the sky without knowing its kind: the UI
// (ui/UiSystem.h is the world's, World::GetScreenLayer). Its canvases have
// cameras of their own, which are never the sky's.
#include <vector>

#include "engine/math/Vector.h"

namespace eng {

class Camera;
class SceneObject;
struct DrawList;

class ScreenLayer {
public:
    virtual ~ScreenLayer() = default;
    // Whether aObject hangs under one of the layer's canvases; aCamera is then
    // that canvas's camera (null: none).
    virtual bool IsOnLayer(const SceneObject& aObject, const Camera*& aCamera) const = 0;
    // The cameras the layer's active canvases draw through.
    [[nodiscard]] virtual std::vector<const Camera*> LayerCameras() const = 0;
    // Adds the layer's drawing for a screen of aScreen pixels.
    virtual void AddTo(DrawList& aList, Vector2 aScreen) const = 0;
};

}  // namespace eng

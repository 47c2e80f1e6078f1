#include "engine/render/PlaneRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace eng {

const Camera* PlaneRenderer::ViewCamera(const SceneObject& aObject) {
    const SceneObject* parent = aObject.GetParent();
    if (!parent) return nullptr;
    if (const Camera* camera = parent->GetComponentInParent<Camera>()) return camera;
    for (const SceneObject* o = parent; o; o = o->GetParent())
        if (const Canvas* canvas = o->GetComponent<Canvas>(); canvas && canvas->GetCamera()) return canvas->GetCamera();
    return nullptr;
}

}  // namespace eng

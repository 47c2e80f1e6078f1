/*
 * Finds a plane's camera by climbing from its parent. A Camera up the chain outranks a nearer
 * ViewedThroughCamera, and one whose camera is null is passed over.
 */
#include "engine/render/PlaneRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace eng {

const Camera* PlaneRenderer::ViewCamera(const SceneObject& aObject) {
    const SceneObject* parent = aObject.GetParent();
    if (!parent) return nullptr;
    if (const Camera* camera = parent->GetComponentInParent<Camera>()) return camera;
    for (const SceneObject* o = parent; o; o = o->GetParent())
        if (const ViewedThroughCamera* view = o->GetComponent<ViewedThroughCamera>(); view && view->ViewCamera()) return view->ViewCamera();
    return nullptr;
}

}  // namespace eng

/*
 * Creates a scene object tied to this host; the caller owns it.
 */
#include "engine/core/ObjectHost.h"

#include "engine/core/SceneObject.h"

namespace eng {

std::unique_ptr<SceneObject> ObjectHost::MakeObject(std::string aName) {
    return std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(aName)));
}

}  // namespace eng

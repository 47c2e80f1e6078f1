/*
 * Registers the animator as a component type and its controller as a data asset type in the
 * component registry.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/AnimationController.h"
#include "engine/anim/Animator.h"
#include "engine/scene/ComponentRegistry.h"

namespace eng {

void RegisterAnimTypes() {
    ComponentRegistry& r = ComponentRegistry::Get();
    r.Register<Animator>();
    r.RegisterDataAsset<AnimationController>();
}

}  // namespace eng

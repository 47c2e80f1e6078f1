/*
 * Registers the sphere and box colliders with the shared component registry, not their abstract
 * base.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"

namespace eng {

void RegisterPhysicsTypes() {
    ComponentRegistry& r = ComponentRegistry::Get();
    r.Register<SphereCollider>();
    r.Register<BoxCollider>();
}

}  // namespace eng

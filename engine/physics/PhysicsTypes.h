#pragma once

namespace eng {

// Makes the colliders known to the component registry under their class names.
void RegisterPhysicsTypes();

}  // namespace eng

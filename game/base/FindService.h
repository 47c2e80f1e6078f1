#pragma once
// Finding the manager that offers a service (game/base/GameServices.h).
#include "engine/world/World.h"

namespace game {

// The live component offering service I in the running world, or none.
template <class I>
I* FindService() {
    eng::World* world = eng::World::Current();
    return world ? world->FindObjectOfType<I>() : nullptr;
}

}  // namespace game

#pragma once
// Ray casts against the colliders of a world: the nearest hit within a
// distance, on the layers of a mask.
#include <optional>
#include <vector>

#include "engine/math/Ray.h"
#include "engine/math/Vector.h"
#include "engine/physics/LayerMask.h"
#include "engine/world/System.h"

namespace eng {

class Collider;
class SceneObject;
class World;

struct RaycastHit {
    Collider* collider = nullptr;  // for the duration of the call that got the hit
    SceneObject* object = nullptr;
    Vector3 point;
    float distance = 0;
};

// The colliders that take part in ray casts, in the order they were enabled.
class PhysicsScene final : public System {
public:
    void Add(Collider* aCollider);
    void Remove(Collider* aCollider);
    std::size_t ColliderCount() const { return mColliders.size(); }

    // Nearest hit of a ray from aOrigin along aDirection (any length but zero),
    // up to aMaxDistance, against colliders on the layers of aMask; ties go to
    // the collider enabled first.
    std::optional<RaycastHit> Raycast(const Vector3& aOrigin, const Vector3& aDirection, float aMaxDistance,
                                      LayerMask aMask = LayerMask::All()) const;

private:
    std::vector<Collider*> mColliders;
};

struct Physics {
    // Ray casts against the colliders of aWorld.
    static std::optional<RaycastHit> Raycast(const World& aWorld, const Vector3& aOrigin, const Vector3& aDirection,
                                             float aMaxDistance, LayerMask aMask = LayerMask::All());
    static std::optional<RaycastHit> Raycast(const World& aWorld, const Ray& aRay, float aMaxDistance,
                                             LayerMask aMask = LayerMask::All()) {
        return Raycast(aWorld, aRay.origin, aRay.direction, aMaxDistance, aMask);
    }
};

}  // namespace eng

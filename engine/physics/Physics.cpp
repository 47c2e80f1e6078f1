/*
 * Reads layer masks from JSON and finds the nearest collider along a ray. Colliders add and remove
 * themselves as they are enabled and disabled, and the scene keeps plain pointers that it does not
 * own. A cast normalises the direction, skips layers outside the mask, and keeps the smallest
 * distance that the shapes report.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/world/World.h"
#include "engine/physics/Collider.h"

namespace eng {

void ReadField(const Json& aValue, LayerMask& aOut, FieldContext& aContext) {
    if (aValue.is_number_integer()) {
        // Read as 64 bits so that -1 and values above 2147483647 can both be range-checked before
        // narrowing.
        const std::int64_t mask = aValue.get<std::int64_t>();
        // -1 is the usual way of writing "every layer".
        if (mask < -1 || mask > 0xFFFFFFFFll) aContext.Fail("a layer mask is a number from 0 to 4294967295, or -1");
        // The conversion wraps modulo 2^32, so -1 becomes 0xFFFFFFFF, the same as
        // LayerMask::All().
        aOut.value = static_cast<std::uint32_t>(mask);
        return;
    }
    if (aValue.is_array()) {
        // Starts from None because a default mask holds every layer. [0, 3] gives 1 | 8 = 9,
        // repeated layers change nothing, and an empty list gives a mask that hits nothing.
        LayerMask mask = LayerMask::None();
        for (std::size_t i = 0; i < aValue.size(); ++i) {
            FieldContext::Scope scope(aContext, i);
            const Json& layer = aValue[i];
            if (!layer.is_number_integer() || layer.get<std::int64_t>() < 0 || layer.get<std::int64_t>() > 31)
                aContext.Fail("expected a layer number from 0 to 31");
            mask.value |= 1u << layer.get<int>();
        }
        aOut = mask;
        return;
    }
    aContext.Fail(std::string("expected a layer mask (a number or a list of layers), found ") + aValue.type_name());
}

void PhysicsScene::Add(Collider* aCollider) {
    // A collider already in the list keeps its place, so no shape is tested twice in a cast.
    if (std::find(mColliders.begin(), mColliders.end(), aCollider) == mColliders.end()) mColliders.push_back(aCollider);
}

void PhysicsScene::Remove(Collider* aCollider) { std::erase(mColliders, aCollider); }

std::optional<RaycastHit> PhysicsScene::Raycast(const Vector3& aOrigin, const Vector3& aDirection, float aMaxDistance,
                                                LayerMask aMask) const {
    const Vector3 direction = aDirection.Normalized();
    // The negated comparison turns away a NaN limit along with the negative ones; an infinite
    // limit passes.
    if (direction == Vector3::Zero() || !(aMaxDistance >= 0.0f)) return std::nullopt;
    const Ray ray(aOrigin, direction);
    std::optional<RaycastHit> nearest;
    for (Collider* collider : mColliders) {
        const SceneObject& object = collider->GetObject();
        if (!aMask.Contains(object.GetLayer())) continue;
        float distance = 0;
        if (!collider->IntersectRay(ray, aMaxDistance, distance)) continue;
        // Every shape is tested against the full aMaxDistance, not the best distance so far, so
        // farther hits have to be dropped here.
        if (nearest && distance >= nearest->distance) continue;
        nearest = RaycastHit{collider, &collider->GetObject(), ray.GetPoint(distance), distance};
    }
    return nearest;
}

std::optional<RaycastHit> Physics::Raycast(const World& aWorld, const Vector3& aOrigin, const Vector3& aDirection,
                                           float aMaxDistance, LayerMask aMask) {
    return aWorld.GetPhysics().Raycast(aOrigin, aDirection, aMaxDistance, aMask);
}

}  // namespace eng

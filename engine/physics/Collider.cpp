/*
 * Adds colliders to their world's physics scene while they are enabled, and works out where rays
 * enter spheres and boxes. The scene gets a plain pointer on enable and loses it on disable;
 * between the two, its ray casts call IntersectRay. Both tests need a direction of unit length for
 * the result to be a world distance, and they write aDistance only on a hit.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/world/World.h"
#include "engine/physics/Physics.h"

namespace eng {

// mRegistered pairs each Add with one Remove, however often either call is repeated.
void Collider::OnEnable() {
    if (mRegistered) return;
    GetWorld().GetPhysics().Add(this);
    mRegistered = true;
}

void Collider::OnDisable() {
    if (!mRegistered) return;
    GetWorld().GetPhysics().Remove(this);
    mRegistered = false;
}

Vector3 SphereCollider::WorldCenter() const { return GetObject().TransformPoint(m_Center); }

// The absolute values keep the radius from going negative under a mirrored object: 0.5 at scale
// (1, -3, 2) gives 1.5.
float SphereCollider::WorldRadius() const {
    const Vector3 s = GetObject().GetLossyScale();
    return std::fabs(m_Radius) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

bool SphereCollider::IntersectRay(const Ray& aRay, float aMaxDistance, float& aDistance) const {
    const Vector3 center = WorldCenter();
    const float radius = WorldRadius();
    const Vector3 toOrigin = aRay.origin - center;
    // With a unit direction the surface is met where t² + 2bt + c = 0. From 5 units away, aimed at
    // the centre of a sphere of radius 1: c = 24, b = -5, the discriminant is 1 and t = 4.
    const float c = toOrigin.SqrMagnitude() - radius * radius;
    if (c <= 0.0f) return false;  // starts inside
    const float b = Vector3::Dot(toOrigin, aRay.direction);
    // As c is positive here, both roots share a sign, and b > 0 makes them both negative.
    if (b > 0.0f) return false;  // points away
    const float discriminant = b * b - c;
    if (discriminant < 0.0f) return false;
    const float t = -b - std::sqrt(discriminant);
    if (t < 0.0f || t > aMaxDistance) return false;
    aDistance = t;
    return true;
}

Vector3 BoxCollider::WorldCenter() const { return GetObject().TransformPoint(m_Center); }

bool BoxCollider::IntersectRay(const Ray& aRay, float aMaxDistance, float& aDistance) const {
    // In the object's local space the box is axis-aligned; the mapping is
    // affine, so the ray's parameter is the same in both spaces.
    const SceneObject& object = GetObject();
    const Vector3 origin = object.InverseTransformPoint(aRay.origin) - m_Center;
    // Subtracting two mapped points cancels the translation. The result is deliberately not
    // normalised, or t would no longer be a world distance under scale.
    const Vector3 direction = object.InverseTransformPoint(aRay.origin + aRay.direction) - m_Center - origin;
    const float half[3] = {std::fabs(m_Size.x) * 0.5f, std::fabs(m_Size.y) * 0.5f, std::fabs(m_Size.z) * 0.5f};
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {direction.x, direction.y, direction.z};
    bool inside = true;
    float enter = -INFINITY, exit = INFINITY;
    for (int axis = 0; axis < 3; ++axis) {
        // Touching a face counts as outside, so a box with a size of zero on one axis can still be
        // hit.
        if (std::fabs(o[axis]) >= half[axis]) inside = false;
        // A ray parallel to this pair of faces would divide by zero; it can only hit if it already
        // runs between them.
        if (d[axis] == 0.0f) {
            if (std::fabs(o[axis]) > half[axis]) return false;
            continue;
        }
        float t0 = (-half[axis] - o[axis]) / d[axis];
        float t1 = (half[axis] - o[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    // The box is entered once the last of the three slabs is: a unit cube seen from z = -3 along
    // +Z gives enter = 2.5, exit = 3.5. A negative enter means the entry lies behind the origin.
    if (inside || enter < 0.0f || enter > aMaxDistance) return false;
    aDistance = enter;
    return true;
}

}  // namespace eng

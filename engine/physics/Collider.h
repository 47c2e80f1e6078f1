#pragma once
// Shapes that ray casts can hit. A collider takes part while it is enabled and
// its object is active; it lies on its object's layer.
#include "engine/core/Component.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector.h"
#include "engine/scene/Fields.h"

namespace eng {

class Collider : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    // Distance along aRay (direction of unit length) to where it enters this
    // shape, when that lies within aMaxDistance. A ray that starts inside the
    // shape does not hit it, so a viewer standing inside a volume sees past it.
    virtual bool IntersectRay(const Ray& aRay, float aMaxDistance, float& aDistance) const = 0;
    // The shape's centre in world space.
    virtual Vector3 WorldCenter() const = 0;

    Vector3 m_Center{0, 0, 0};  // in the object's local space

    static void Describe(Fields<Collider>& f) { f.Field("m_Center", &Collider::m_Center); }

private:
    bool mRegistered = false;
};

class SphereCollider final : public Collider {
public:
    bool IntersectRay(const Ray& aRay, float aMaxDistance, float& aDistance) const override;
    Vector3 WorldCenter() const override;
    // The radius scaled by the object's largest scale, as the shape stays a sphere.
    float WorldRadius() const;

    float m_Radius = 0.5f;

    static void Describe(Fields<SphereCollider>& f) {
        f.Inherit<Collider>();
        f.Field("m_Radius", &SphereCollider::m_Radius);
    }
};

class BoxCollider final : public Collider {
public:
    bool IntersectRay(const Ray& aRay, float aMaxDistance, float& aDistance) const override;
    Vector3 WorldCenter() const override;

    Vector3 m_Size{1, 1, 1};  // in the object's local space, turned and scaled with it

    static void Describe(Fields<BoxCollider>& f) {
        f.Inherit<Collider>();
        f.Field("m_Size", &BoxCollider::m_Size);
    }
};

}  // namespace eng

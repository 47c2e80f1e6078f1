#pragma once
#include "engine/math/Vector.h"

namespace eng {

// A half line; the direction is kept normalised so distances along it are true lengths.
struct Ray {
    Vector3 origin;
    Vector3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    Ray(Vector3 aOrigin, Vector3 aDirection) : origin(aOrigin), direction(aDirection.Normalized()) {}

    Vector3 GetPoint(float aDistance) const { return origin + direction * aDistance; }
};

}  // namespace eng

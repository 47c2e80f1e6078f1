/*
 * The vector operations that need a threshold, a square root or text. Inputs too short to have a
 * direction give zero instead of a division by almost nothing, and ProjectOnPlane inherits this
 * from Project: a zero normal leaves the vector unchanged. ToString rounds to two decimals, while
 * the stream operators print seven significant digits.
 */
#include "engine/math/Vector.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "engine/math/Mathf.h"

namespace eng {
namespace {
// Below this length a vector has no usable direction.
constexpr float NORMALIZE_EPSILON = 1e-5f;
}  // namespace

Vector2 Vector2::Normalized() const {
    const float m = Magnitude();
    return m > NORMALIZE_EPSILON ? *this / m : Zero();
}

Vector2 Vector2::Lerp(Vector2 aA, Vector2 aB, float aT) {
    const float t = Mathf::Clamp01(aT);
    return aA + (aB - aA) * t;
}

std::string Vector2::ToString() const {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f)", x, y);
    return buffer;
}

Vector3 Vector3::Normalized() const {
    const float m = Magnitude();
    return m > NORMALIZE_EPSILON ? *this / m : Zero();
}

Vector3 Vector3::Lerp(Vector3 aA, Vector3 aB, float aT) { return LerpUnclamped(aA, aB, Mathf::Clamp01(aT)); }

float Vector3::Angle(Vector3 aFrom, Vector3 aTo) {
    // Multiplied in double because the product of two squared lengths can leave the range of a
    // float.
    const double denominator = std::sqrt(double(aFrom.SqrMagnitude()) * double(aTo.SqrMagnitude()));
    if (denominator < 1e-15) return 0.0f;
    const double dot = std::clamp(double(Dot(aFrom, aTo)) / denominator, -1.0, 1.0);
    return static_cast<float>(std::acos(dot) * (180.0 / 3.14159265358979323846));
}

Vector3 Vector3::MoveTowards(Vector3 aCurrent, Vector3 aTarget, float aMaxDistance) {
    const Vector3 delta = aTarget - aCurrent;
    const float sqr = delta.SqrMagnitude();
    // The sign test matters because squaring would make -5 look like 5; a negative distance moves
    // away from aTarget instead. The zero test also guards the division below.
    if (sqr == 0.0f || (aMaxDistance >= 0.0f && sqr <= aMaxDistance * aMaxDistance)) return aTarget;
    return aCurrent + delta / std::sqrt(sqr) * aMaxDistance;
}

Vector3 Vector3::Project(Vector3 aVector, Vector3 aOnNormal) {
    const float sqr = aOnNormal.SqrMagnitude();
    if (sqr < Mathf::EPSILON) return Zero();
    // Dividing by the squared length cancels the length of aOnNormal: (3, 4, 0) onto (0, 2, 0) has
    // dot 8 and sqr 4, giving (0, 4, 0).
    return aOnNormal * (Dot(aVector, aOnNormal) / sqr);
}

Vector3 Vector3::ProjectOnPlane(Vector3 aVector, Vector3 aPlaneNormal) {
    return aVector - Project(aVector, aPlaneNormal);
}

std::string Vector3::ToString() const {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f, %.2f)", x, y, z);
    return buffer;
}

// Full precision: these show up in test failures where two decimals hide the difference.
std::ostream& operator<<(std::ostream& aOut, const Vector2& aV) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "(%.7g, %.7g)", aV.x, aV.y);
    return aOut << buffer;
}
std::ostream& operator<<(std::ostream& aOut, const Vector3& aV) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "(%.7g, %.7g, %.7g)", aV.x, aV.y, aV.z);
    return aOut << buffer;
}

}  // namespace eng

/*
 * Small value types for points, directions and sizes, with the arithmetic the rest of the maths
 * code builds on. Simple per-component work is constexpr and inline here; operations that need
 * thresholds or formatting are only declared. Operators return new values, and only the compound
 * assignments change a vector in place. Lengths come from SqrMagnitude, with Magnitude adding the
 * square root.
 */
#pragma once
// Plain float vectors. Left-handed frame: X right, Y up, Z forward.
// == and != compare exactly; use Approximately for tolerant checks.
#include <cmath>
#include <iosfwd>
#include <string>

namespace eng {

// An aggregate without constructors: the brace returns fill the members by position, so the order
// x, y must stay.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }
    static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 Right() { return {1.0f, 0.0f}; }
    static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }

    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator+(Vector2 aO) const { return {x + aO.x, y + aO.y}; }
    constexpr Vector2 operator-(Vector2 aO) const { return {x - aO.x, y - aO.y}; }
    constexpr Vector2 operator*(float aS) const { return {x * aS, y * aS}; }
    // A zero divisor is not checked; Normalized tests the length before it divides.
    constexpr Vector2 operator/(float aS) const { return {x / aS, y / aS}; }
    constexpr Vector2& operator+=(Vector2 aO) { x += aO.x; y += aO.y; return *this; }
    constexpr Vector2& operator-=(Vector2 aO) { x -= aO.x; y -= aO.y; return *this; }
    constexpr Vector2& operator*=(float aS) { x *= aS; y *= aS; return *this; }
    constexpr Vector2& operator/=(float aS) { x /= aS; y /= aS; return *this; }
    // Follows float comparison: 0 equals -0, and a vector holding NaN is not equal even to itself.
    constexpr bool operator==(const Vector2&) const = default;

    // Saves the square root when only comparing lengths, but the limit must be squared too: within
    // 5 means at most 25. Components beyond about 1.8e19 overflow to infinity.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Gives zero, not a unit vector, for lengths of 1e-5 or less, so callers that need a direction
    // must check for it.
    Vector2 Normalized() const;

    static constexpr float Dot(Vector2 aA, Vector2 aB) { return aA.x * aB.x + aA.y * aB.y; }
    // Multiplies per component, unlike Dot: (2, 3) and (4, 5) give (8, 15).
    static constexpr Vector2 Scale(Vector2 aA, Vector2 aB) { return {aA.x * aB.x, aA.y * aB.y}; }
    static float Distance(Vector2 aA, Vector2 aB) { return (aA - aB).Magnitude(); }
    // t is clamped to 0..1, so the result stays between the two ends.
    static Vector2 Lerp(Vector2 aA, Vector2 aB, float aT);
    // Chosen per component, so the result can be neither input: (1, 5) and (3, 2) give (1, 2), and
    // Max gives (3, 5).
    static constexpr Vector2 Min(Vector2 aA, Vector2 aB) {
        return {aA.x < aB.x ? aA.x : aB.x, aA.y < aB.y ? aA.y : aB.y};
    }
    static constexpr Vector2 Max(Vector2 aA, Vector2 aB) {
        return {aA.x > aB.x ? aA.x : aB.x, aA.y > aB.y ? aA.y : aB.y};
    }
    // The tolerance is absolute and applies to each axis by itself. Near 1000 neighbouring floats
    // are about 6e-5 apart, so the default there accepts only equal values; pass a larger aEps for
    // large coordinates.
    static bool Approximately(Vector2 aA, Vector2 aB, float aEps = 1e-5f) {
        return std::fabs(aA.x - aB.x) <= aEps && std::fabs(aA.y - aB.y) <= aEps;
    }

    std::string ToString() const;  // "(x.xx, y.yy)"
};

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
    // Quaternion::LookRotation turns this axis onto its target, and a default Ray points along it,
    // so the three must agree.
    static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }
    static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }

    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator+(Vector3 aO) const { return {x + aO.x, y + aO.y, z + aO.z}; }
    constexpr Vector3 operator-(Vector3 aO) const { return {x - aO.x, y - aO.y, z - aO.z}; }
    constexpr Vector3 operator*(float aS) const { return {x * aS, y * aS, z * aS}; }
    constexpr Vector3 operator/(float aS) const { return {x / aS, y / aS, z / aS}; }
    constexpr Vector3& operator+=(Vector3 aO) { x += aO.x; y += aO.y; z += aO.z; return *this; }
    constexpr Vector3& operator-=(Vector3 aO) { x -= aO.x; y -= aO.y; z -= aO.z; return *this; }
    constexpr Vector3& operator*=(float aS) { x *= aS; y *= aS; z *= aS; return *this; }
    constexpr Vector3& operator/=(float aS) { x /= aS; y /= aS; z /= aS; return *this; }
    constexpr bool operator==(const Vector3&) const = default;

    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Vectors too short to have a direction become zero.
    Vector3 Normalized() const;

    static constexpr float Dot(Vector3 aA, Vector3 aB) { return aA.x * aB.x + aA.y * aB.y + aA.z * aB.z; }
    // Order matters: swapping the arguments negates the result. Cross(Up, Forward) is Right, which
    // LookRotation relies on for its right axis. Parallel or zero inputs give zero.
    static constexpr Vector3 Cross(Vector3 aA, Vector3 aB) {
        return {aA.y * aB.z - aA.z * aB.y, aA.z * aB.x - aA.x * aB.z, aA.x * aB.y - aA.y * aB.x};
    }
    static constexpr Vector3 Scale(Vector3 aA, Vector3 aB) { return {aA.x * aB.x, aA.y * aB.y, aA.z * aB.z}; }
    static float Distance(Vector3 aA, Vector3 aB) { return (aA - aB).Magnitude(); }
    static Vector3 Lerp(Vector3 aA, Vector3 aB, float aT);  // t clamped to [0, 1]
    // A fraction outside 0..1 extrapolates: from 0 to 10, 1.5 gives 15. At 1 the result can differ
    // from aB by rounding.
    static constexpr Vector3 LerpUnclamped(Vector3 aA, Vector3 aB, float aT) { return aA + (aB - aA) * aT; }
    // Unsigned angle in degrees, 0 when either vector is zero.
    static float Angle(Vector3 aFrom, Vector3 aTo);
    // Returns aTarget itself once it is within reach, so an exact == works as the arrival test.
    static Vector3 MoveTowards(Vector3 aCurrent, Vector3 aTarget, float aMaxDistance);
    // The part of aVector along aOnNormal, which need not be unit length.
    static Vector3 Project(Vector3 aVector, Vector3 aOnNormal);
    // What remains once the Project part is removed, so the two add up to aVector apart from
    // rounding.
    static Vector3 ProjectOnPlane(Vector3 aVector, Vector3 aPlaneNormal);
    static bool Approximately(Vector3 aA, Vector3 aB, float aEps = 1e-5f) {
        return std::fabs(aA.x - aB.x) <= aEps && std::fabs(aA.y - aB.y) <= aEps && std::fabs(aA.z - aB.z) <= aEps;
    }

    std::string ToString() const;  // "(x.xx, y.yy, z.zz)"
};

// Carries arithmetic only. w starts at 0, unlike the w of a Quaternion, which starts at 1.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    static constexpr Vector4 Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4 operator+(Vector4 aO) const { return {x + aO.x, y + aO.y, z + aO.z, w + aO.w}; }
    constexpr Vector4 operator-(Vector4 aO) const { return {x - aO.x, y - aO.y, z - aO.z, w - aO.w}; }
    constexpr Vector4 operator*(float aS) const { return {x * aS, y * aS, z * aS, w * aS}; }
    constexpr Vector4 operator/(float aS) const { return {x / aS, y / aS, z / aS, w / aS}; }
    constexpr bool operator==(const Vector4&) const = default;

    static constexpr float Dot(Vector4 aA, Vector4 aB) {
        return aA.x * aB.x + aA.y * aB.y + aA.z * aB.z + aA.w * aB.w;
    }
    constexpr float SqrMagnitude() const { return Dot(*this, *this); }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
};

// Free functions, because a member operator needs the vector on the left; these let 2.0f * v
// compile.
constexpr Vector2 operator*(float aS, Vector2 aV) { return aV * aS; }
constexpr Vector3 operator*(float aS, Vector3 aV) { return aV * aS; }
constexpr Vector4 operator*(float aS, Vector4 aV) { return aV * aS; }

// For test output and read-outs.
std::ostream& operator<<(std::ostream& aOut, const Vector2& aV);
std::ostream& operator<<(std::ostream& aOut, const Vector3& aV);

}  // namespace eng

#pragma once
// Rotations as unit quaternions (x, y, z, w) in the left-handed, Y-up frame.
// Euler(x, y, z) = Ry(y) * Rx(x) * Rz(z): turn z about Z, then x about X, then
// y about Y. Positive X turns forward downwards. Angles are degrees.
#include <iosfwd>
#include <string>

#include "engine/math/Vector.h"

namespace eng {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    static Quaternion Euler(float aX, float aY, float aZ);
    static Quaternion Euler(Vector3 aAngles) { return Euler(aAngles.x, aAngles.y, aAngles.z); }
    // Angles that give this rotation through Euler, each in [0, 360). At the
    // poles (x = 90 or 270) the turn is put on y and z is 0.
    Vector3 EulerAngles() const;

    static Quaternion AngleAxis(float aDegrees, Vector3 aAxis);
    // Rotation that maps Forward onto aForward and keeps Up as close to aUp as
    // possible. Identity for a zero forward; a fallback up when they are parallel.
    static Quaternion LookRotation(Vector3 aForward, Vector3 aUp = Vector3::Up());
    static Quaternion FromToRotation(Vector3 aFrom, Vector3 aTo);

    Quaternion Inverse() const { return {-x, -y, -z, w}; }  // assumes unit length
    Quaternion Normalized() const;
    static constexpr float Dot(const Quaternion& aA, const Quaternion& aB) {
        return aA.x * aB.x + aA.y * aB.y + aA.z * aB.z + aA.w * aB.w;
    }
    // Angle in degrees of the turn from aA to aB (0 to 180).
    static float Angle(const Quaternion& aA, const Quaternion& aB);
    static Quaternion Slerp(const Quaternion& aA, const Quaternion& aB, float aT);  // t clamped
    static Quaternion SlerpUnclamped(const Quaternion& aA, const Quaternion& aB, float aT);
    static Quaternion RotateTowards(const Quaternion& aFrom, const Quaternion& aTo, float aMaxDegrees);

    // (a * b) applies b first, then a.
    constexpr Quaternion operator*(const Quaternion& aO) const {
        return {w * aO.x + x * aO.w + y * aO.z - z * aO.y, w * aO.y + y * aO.w + z * aO.x - x * aO.z,
                w * aO.z + z * aO.w + x * aO.y - y * aO.x, w * aO.w - x * aO.x - y * aO.y - z * aO.z};
    }
    Vector3 operator*(Vector3 aV) const;

    // Same rotation up to float noise (q and -q are the same rotation).
    bool operator==(const Quaternion& aO) const;
    bool operator!=(const Quaternion& aO) const { return !(*this == aO); }
    // Component-wise exact comparison.
    constexpr bool Equals(const Quaternion& aO) const { return x == aO.x && y == aO.y && z == aO.z && w == aO.w; }

    std::string ToString() const;  // "(x.xxxxx, y.yyyyy, z.zzzzz, w.wwwww)"
};

std::ostream& operator<<(std::ostream& aOut, const Quaternion& aQ);

}  // namespace eng

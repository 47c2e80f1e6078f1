/*
 * Builds, blends and reads back rotations held as quaternions. Matrices are the bridge for two
 * jobs: EulerAngles reads its angles out of ToMatrix, and LookRotation packs three axes for
 * FromMatrix. Blending ends in SlerpUnclamped, which Slerp and RotateTowards call once they have
 * settled the fraction. The trigonometry runs in double and is narrowed to float at the end. Input
 * without a direction, such as a zero axis, falls back to identity.
 */
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "engine/math/Mathf.h"

namespace eng {
namespace {

constexpr double PI_D = 3.14159265358979323846;
constexpr double DEG2RAD_D = PI_D / 180.0;
constexpr double RAD2DEG_D = 180.0 / PI_D;
// Dot products above 1 - this count as the same rotation.
constexpr float SAME_ROTATION_EPSILON = 1e-6f;

// Row-major rotation matrix in double, to keep EulerAngles accurate near the poles.
struct Matrix3 {
    double m[3][3];
};

Matrix3 ToMatrix(const Quaternion& aQ) {
    double x = aQ.x, y = aQ.y, z = aQ.z, w = aQ.w;
    // Dividing by the length lets callers pass a quaternion that has drifted from unit length. All
    // zeros skip the division and come out as the identity matrix.
    const double n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n > 0.0) { x /= n; y /= n; z /= n; w /= n; }
    Matrix3 r{};
    r.m[0][0] = 1 - 2 * (y * y + z * z);
    r.m[0][1] = 2 * (x * y - w * z);
    r.m[0][2] = 2 * (x * z + w * y);
    r.m[1][0] = 2 * (x * y + w * z);
    r.m[1][1] = 1 - 2 * (x * x + z * z);
    r.m[1][2] = 2 * (y * z - w * x);
    r.m[2][0] = 2 * (x * z - w * y);
    r.m[2][1] = 2 * (y * z + w * x);
    r.m[2][2] = 1 - 2 * (x * x + y * y);
    return r;
}

// Columns are the images of X, Y and Z.
Quaternion FromMatrix(const Matrix3& aM) {
    const auto& m = aM.m;
    // For a rotation matrix the trace is 4w² - 1, so a positive trace means w is large enough to
    // divide by. Otherwise the largest diagonal entry picks the largest of x, y and z as divisor,
    // which keeps s away from zero. Half a turn about Y has diagonal (-1, 1, -1): trace -1, third
    // branch, s = 4, y = 1.
    const double trace = m[0][0] + m[1][1] + m[2][2];
    double x, y, z, w;
    if (trace > 0.0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        w = 0.25 * s;
        x = (m[2][1] - m[1][2]) / s;
        y = (m[0][2] - m[2][0]) / s;
        z = (m[1][0] - m[0][1]) / s;
    } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
        const double s = std::sqrt(1.0 + m[0][0] - m[1][1] - m[2][2]) * 2.0;
        w = (m[2][1] - m[1][2]) / s;
        x = 0.25 * s;
        y = (m[0][1] + m[1][0]) / s;
        z = (m[0][2] + m[2][0]) / s;
    } else if (m[1][1] > m[2][2]) {
        const double s = std::sqrt(1.0 + m[1][1] - m[0][0] - m[2][2]) * 2.0;
        w = (m[0][2] - m[2][0]) / s;
        x = (m[0][1] + m[1][0]) / s;
        y = 0.25 * s;
        z = (m[1][2] + m[2][1]) / s;
    } else {
        const double s = std::sqrt(1.0 + m[2][2] - m[0][0] - m[1][1]) * 2.0;
        w = (m[1][0] - m[0][1]) / s;
        x = (m[0][2] + m[2][0]) / s;
        y = (m[1][2] + m[2][1]) / s;
        z = 0.25 * s;
    }
    return Quaternion{float(x), float(y), float(z), float(w)}.Normalized();
}

// Degrees wrapped into [0, 360) after the conversion to float.
float WrapDegrees(double aDegrees) {
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 on the next line.
    double d = std::fmod(aDegrees, 360.0);
    if (d < 0.0) d += 360.0;
    float f = static_cast<float>(d);
    // A tiny negative such as -1e-9 is just under 360 in double but rounds to 360 as a float; it
    // must become 0 to stay in the half-open range.
    if (f >= 360.0f || f < 0.0f) f = 0.0f;
    return f;
}

}  // namespace

Quaternion Quaternion::Euler(float aX, float aY, float aZ) {
    // A quaternion stores half the angle. Euler(0, 90, 0) has hy at 45 degrees and gives (0,
    // 0.7071, 0, 0.7071).
    const double hx = aX * DEG2RAD_D * 0.5, hy = aY * DEG2RAD_D * 0.5, hz = aZ * DEG2RAD_D * 0.5;
    const double sx = std::sin(hx), cx = std::cos(hx);
    const double sy = std::sin(hy), cy = std::cos(hy);
    const double sz = std::sin(hz), cz = std::cos(hz);
    // Ry * Rx * Rz expanded.
    return {float(cy * sx * cz + sy * cx * sz), float(sy * cx * cz - cy * sx * sz),
            float(cy * cx * sz - sy * sx * cz), float(cy * cx * cz + sy * sx * sz)};
}

Vector3 Quaternion::EulerAngles() const {
    const Matrix3 r = ToMatrix(*this);
    const auto& m = r.m;
    // R = Ry Rx Rz gives m12 = -sin x, (m10, m11) = cos x (sin z, cos z),
    // (m02, m22) = cos x (sin y, cos y).
    const double cosX = std::hypot(m[1][0], m[1][1]);
    // cosX is never negative, so x lands in -90..90 before wrapping; this picks one of the two
    // angle triples that describe the same rotation. Euler(100, 0, 0) therefore reads back as (80,
    // 180, 180).
    const double ex = std::atan2(-m[1][2], cosX);
    double ey, ez;
    // Float input carries about 1e-7 of noise; below this cos x the y/z split
    // is noise, so the whole turn about the vertical goes on y.
    if (cosX > 5e-4) {
        ey = std::atan2(m[0][2], m[2][2]);
        ez = std::atan2(m[1][0], m[1][1]);
    } else {
        ez = 0.0;
        // With z fixed at 0, R is Ry Rx, whose first column is (cos y, 0, -sin y).
        ey = std::atan2(-m[2][0], m[0][0]);
    }
    return {WrapDegrees(ex * RAD2DEG_D), WrapDegrees(ey * RAD2DEG_D), WrapDegrees(ez * RAD2DEG_D)};
}

Quaternion Quaternion::AngleAxis(float aDegrees, Vector3 aAxis) {
    const double len = std::sqrt(double(aAxis.x) * aAxis.x + double(aAxis.y) * aAxis.y + double(aAxis.z) * aAxis.z);
    if (len < 1e-12) return Identity();
    const double half = aDegrees * DEG2RAD_D * 0.5;
    // Dividing by the length normalises the axis in the same step, so the axis may have any length
    // above the cut-off.
    const double s = std::sin(half) / len;
    return {float(aAxis.x * s), float(aAxis.y * s), float(aAxis.z * s), float(std::cos(half))};
}

Quaternion Quaternion::LookRotation(Vector3 aForward, Vector3 aUp) {
    const Vector3 f = aForward.Normalized();
    if (f == Vector3::Zero()) return Identity();
    Vector3 right = Vector3::Cross(aUp, f);
    // The cross product vanishes when aUp is zero or lies along f. No right axis exists then, so
    // the shortest turn from Forward decides the roll.
    if (right.SqrMagnitude() < 1e-12f) return FromToRotation(Vector3::Forward(), f);
    right = right.Normalized();
    // f and right are unit length and perpendicular, so up needs no normalising, and the three
    // columns form a proper rotation even when aUp leans.
    const Vector3 up = Vector3::Cross(f, right);
    Matrix3 m{};
    m.m[0][0] = right.x; m.m[0][1] = up.x; m.m[0][2] = f.x;
    m.m[1][0] = right.y; m.m[1][1] = up.y; m.m[1][2] = f.y;
    m.m[2][0] = right.z; m.m[2][1] = up.z; m.m[2][2] = f.z;
    return FromMatrix(m);
}

Quaternion Quaternion::FromToRotation(Vector3 aFrom, Vector3 aTo) {
    const Vector3 a = aFrom.Normalized(), b = aTo.Normalized();
    if (a == Vector3::Zero() || b == Vector3::Zero()) return Identity();
    const float d = Vector3::Dot(a, b);
    // Near -1 both the cross product and 1 + d vanish, which would leave the formula at the end
    // nothing to normalise.
    if (d < -0.999999f) {
        // Opposite: half a turn about any axis perpendicular to a.
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        // a lies along X here, so crossing with Right gives no axis, while crossing with Up does.
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    // This is the wanted quaternion scaled by twice the cosine of the half angle, so normalising
    // replaces any trigonometry. Forward to Right: c = (0, 1, 0), d = 0, giving (0, 0.7071, 0,
    // 0.7071), a quarter turn about Y.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quaternion Quaternion::Normalized() const {
    const float n = std::sqrt(Dot(*this, *this));
    if (n < Mathf::EPSILON) return Identity();
    return {x / n, y / n, z / n, w / n};
}

float Quaternion::Angle(const Quaternion& aA, const Quaternion& aB) {
    // fabs treats q and -q as one rotation, and the cap keeps rounding from pushing acos out of
    // its domain. Turns below about 0.16 degrees return exactly 0, which RotateTowards tests for.
    const float d = std::min(std::fabs(Dot(aA, aB)), 1.0f);
    return d > 1.0f - SAME_ROTATION_EPSILON ? 0.0f : static_cast<float>(std::acos(d) * 2.0 * RAD2DEG_D);
}

Quaternion Quaternion::Slerp(const Quaternion& aA, const Quaternion& aB, float aT) {
    return SlerpUnclamped(aA, aB, Mathf::Clamp01(aT));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& aA, const Quaternion& aB, float aT) {
    double d = Dot(aA, aB);
    double bx = aB.x, by = aB.y, bz = aB.z, bw = aB.w;
    if (d < 0.0) {  // take the short way round
        d = -d; bx = -bx; by = -by; bz = -bz; bw = -bw;
    }
    double wa, wb;
    // For rotations less than about 3.6 degrees apart sin(theta) gets too small to divide by, so a
    // straight blend is used and the final normalising restores unit length.
    if (d > 0.9995) {
        wa = 1.0 - aT;
        wb = aT;
    } else {
        const double theta = std::acos(std::min(d, 1.0));
        const double s = std::sin(theta);
        wa = std::sin((1.0 - aT) * theta) / s;
        wb = std::sin(aT * theta) / s;
    }
    return Quaternion{float(wa * aA.x + wb * bx), float(wa * aA.y + wb * by), float(wa * aA.z + wb * bz),
                      float(wa * aA.w + wb * bw)}
        .Normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& aFrom, const Quaternion& aTo, float aMaxDegrees) {
    const float angle = Angle(aFrom, aTo);
    if (angle == 0.0f) return aTo;
    // The cap stops the turn at aTo: 10 degrees allowed over a gap of 40 gives 0.25. A negative
    // limit gives a negative fraction and turns away from aTo.
    return SlerpUnclamped(aFrom, aTo, std::min(1.0f, aMaxDegrees / angle));
}

Vector3 Quaternion::operator*(Vector3 aV) const {
    // v' = v + 2w (q x v) + 2 q x (q x v)
    const Vector3 q{x, y, z};
    // The shortcut holds for unit quaternions only; nothing here normalises, so another length
    // would distort the vector.
    const Vector3 t = Vector3::Cross(q, aV) * 2.0f;
    return aV + t * w + Vector3::Cross(q, t);
}

bool Quaternion::operator==(const Quaternion& aO) const {
    return std::fabs(Dot(*this, aO)) > 1.0f - SAME_ROTATION_EPSILON;
}

std::string Quaternion::ToString() const {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "(%.5f, %.5f, %.5f, %.5f)", x, y, z, w);
    return buffer;
}

std::ostream& operator<<(std::ostream& aOut, const Quaternion& aQ) { return aOut << aQ.ToString(); }

}  // namespace eng

/*
 * Checks the vector, quaternion, colour, rectangle and ray types against values worked out by
 * hand. Operations that can run at compile time are checked with static_assert, the others at run
 * time. Rotations are compared by angle or up to sign, because a quaternion and its negative turn
 * vectors the same way. The frame is left-handed, with X right, Y up and Z forward, and angles are
 * in degrees.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

using eng::Color;
using eng::Color32;
using eng::Mathf;
using eng::Quaternion;
using eng::Vector2;
using eng::Vector3;

namespace {

// The tighter tolerance for single operations; Near defaults to 1e-4 for results that pass through
// several steps.
constexpr float EPS = 1e-5f;

::testing::AssertionResult SameRotation(const Quaternion& aA, const Quaternion& aB, float aDegrees = 0.01f) {
    // The angle is the same for q and -q, so either form passes. A NaN angle fails the comparison
    // and is reported as a difference.
    const float angle = Quaternion::Angle(aA, aB);
    if (angle <= aDegrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << aA << " and " << aB << " differ by " << angle << " degrees";
}

::testing::AssertionResult Near(Vector3 aA, Vector3 aB, float aEps = 1e-4f) {
    if (Vector3::Approximately(aA, aB, aEps)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << aA << " != " << aB;
}

::testing::AssertionResult NearComponents(const Quaternion& aA, const Quaternion& aB, float aEps = 1e-5f) {
    // Tests both signs as a whole: all four components must match directly or all four must match
    // negated, so a mix of the two does not pass.
    const bool same = std::fabs(aA.x - aB.x) <= aEps && std::fabs(aA.y - aB.y) <= aEps &&
                      std::fabs(aA.z - aB.z) <= aEps && std::fabs(aA.w - aB.w) <= aEps;
    const bool negated = std::fabs(aA.x + aB.x) <= aEps && std::fabs(aA.y + aB.y) <= aEps &&
                         std::fabs(aA.z + aB.z) <= aEps && std::fabs(aA.w + aB.w) <= aEps;
    if (same || negated) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << aA << " != " << aB << " (up to sign)";
}

// The product written out as three axis turns, independent of Euler's expansion.
Quaternion EulerByAxes(float aX, float aY, float aZ) {
    // The right factor acts first, so this order turns about Z, then X, then Y.
    return Quaternion::AngleAxis(aY, Vector3::Up()) * Quaternion::AngleAxis(aX, Vector3::Right()) *
           Quaternion::AngleAxis(aZ, Vector3::Forward());
}

}  // namespace

TEST(Mathf, ScalarHelpers) {
    EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(Mathf::Clamp(-5.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp01(0.25f), 0.25f);
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 2.0f), 20.0f);  // clamped
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 0.5f), 15.0f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(3.0f, 3.0f, 15.0f), 0.0f);  // degenerate range does not divide by zero
    // The step is given as a positive size and the direction comes from the target, as the next
    // line shows with -10.
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);  // no overshoot
    // The curve is 3t² - 2t³, so the middle stays in the middle: 0.75 - 0.25 = 0.5 of the range.
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 1.5f), 10.0f);
    EXPECT_NEAR(Mathf::DEG2RAD * 180.0f, 3.14159265f, 1e-6f);
    EXPECT_NEAR(Mathf::RAD2DEG * Mathf::DEG2RAD, 1.0f, 1e-6f);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    // The difference of 0.5 is only 5e-7 of the value, while the 0.001 refused above is a
    // thousandth of it.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));  // relative at large magnitudes
}

TEST(Mathf, RepeatAndDeltaAngleWrap) {
    // Repeat wraps into [0, 360), so -30 becomes 330. DeltaAngle is the signed short way: from 10
    // to 350 the plain difference is 340, which becomes -20. A half turn comes out as +180, not
    // -180.
    struct Case { float a, b, repeat, delta; };
    // Repeat(a, 360) and DeltaAngle(a, b).
    const std::vector<Case> cases = {
        {0.0f, 90.0f, 0.0f, 90.0f},    {370.0f, 10.0f, 10.0f, 0.0f},  {-30.0f, 30.0f, 330.0f, 60.0f},
        {350.0f, 10.0f, 350.0f, 20.0f}, {10.0f, 350.0f, 10.0f, -20.0f}, {0.0f, 180.0f, 0.0f, 180.0f},
        {720.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Mathf::Repeat(c.a, 360.0f), c.repeat, 1e-4f) << c.a;
        EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.delta, 1e-4f) << c.a << " -> " << c.b;
    }
    // Adding 360 to such a small negative number rounds to exactly 360 in a float, which is
    // outside the range, so a plain wrap would fail the upper check.
    const float tiny = Mathf::Repeat(-1e-8f, 360.0f);
    EXPECT_GE(tiny, 0.0f);
    EXPECT_LT(tiny, 360.0f);
}

TEST(Vector3, ArithmeticAndProducts) {
    // Whole numbers and halves are exact in a float, so the results below can be compared with ==.
    constexpr Vector3 a{1.0f, 2.0f, 3.0f};
    constexpr Vector3 b{4.0f, -5.0f, 6.0f};
    static_assert(a + b == Vector3{5.0f, -3.0f, 9.0f});
    static_assert(a - b == Vector3{-3.0f, 7.0f, -3.0f});
    static_assert(-a == Vector3{-1.0f, -2.0f, -3.0f});
    static_assert(a * 2.0f == Vector3{2.0f, 4.0f, 6.0f} && 2.0f * a == a * 2.0f);
    static_assert(a / 2.0f == Vector3{0.5f, 1.0f, 1.5f});
    // 1*4 + 2*(-5) + 3*6 = 12.
    static_assert(Vector3::Dot(a, b) == 12.0f);
    static_assert(Vector3::Scale(a, b) == Vector3{4.0f, -10.0f, 18.0f});
    static_assert(a != b);
    // The usual determinant formula: X x Y = Z, which in this frame is Right x Up = Forward.
    static_assert(Vector3::Cross(Vector3::Right(), Vector3::Up()) == Vector3::Forward());
    static_assert(Vector3::Cross(Vector3::Up(), Vector3::Forward()) == Vector3::Right());
    // x is 2*6 - 3*(-5) = 27, y is 3*4 - 1*6 = 6 and z is 1*(-5) - 2*4 = -13.
    EXPECT_EQ(Vector3::Cross(a, b), (Vector3{27.0f, 6.0f, -13.0f}));
    EXPECT_FLOAT_EQ((Vector3{3.0f, 4.0f, 0.0f}).Magnitude(), 5.0f);
    EXPECT_FLOAT_EQ((Vector3{3.0f, 4.0f, 0.0f}).SqrMagnitude(), 25.0f);
    EXPECT_FLOAT_EQ(Vector3::Distance(a, a + Vector3{0.0f, 3.0f, 4.0f}), 5.0f);
    EXPECT_EQ(Vector3::Lerp(a, b, 0.5f), (Vector3{2.5f, -1.5f, 4.5f}));
    EXPECT_EQ(Vector3::Lerp(a, b, 3.0f), b);  // clamped
    EXPECT_EQ(Vector3::Up() + Vector3::Down(), Vector3::Zero());
    EXPECT_EQ(Vector3::Left() + Vector3::Right() + Vector3::Back() + Vector3::Forward(), Vector3::Zero());
    EXPECT_EQ(Vector3::One(), (Vector3{1.0f, 1.0f, 1.0f}));
}

TEST(Vector3, NormalizedAngleAndApproximately) {
    EXPECT_TRUE(Near((Vector3{0.0f, 3.0f, 4.0f}).Normalized(), {0.0f, 0.6f, 0.8f}, EPS));
    EXPECT_EQ(Vector3::Zero().Normalized(), Vector3::Zero());  // no NaN
    // A length this small counts as zero too, since dividing by it would blow rounding noise up
    // into a direction.
    EXPECT_EQ((Vector3{1e-7f, 0.0f, 0.0f}).Normalized(), Vector3::Zero());

    // Length does not affect the angle, as the forward vector scaled by 5 shows, and a zero vector
    // gives 0 instead of NaN.
    struct Case { Vector3 a, b; float degrees; };
    const std::vector<Case> cases = {
        {Vector3::Forward(), Vector3::Right(), 90.0f}, {Vector3::Forward(), Vector3::Back(), 180.0f},
        {Vector3::Forward(), Vector3::Forward() * 5.0f, 0.0f}, {{1, 1, 0}, Vector3::Right(), 45.0f},
        {Vector3::Zero(), Vector3::Up(), 0.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(Vector3::Angle(c.a, c.b), c.degrees, 1e-3f) << c.a << c.b;

    EXPECT_TRUE(Vector3::Approximately({1.0f, 2.0f, 3.0f}, {1.0f + 1e-6f, 2.0f, 3.0f - 1e-6f}, EPS));
    EXPECT_FALSE(Vector3::Approximately({1.0f, 2.0f, 3.0f}, {1.0f, 2.1f, 3.0f}, EPS));
    EXPECT_NE((Vector3{1.0f, 2.0f, 3.0f}), (Vector3{1.0f + 1e-6f, 2.0f, 3.0f}));  // == is exact
}

TEST(Vector2, BasicsForLayout) {
    constexpr Vector2 a{3.0f, 4.0f};
    static_assert(a + Vector2::One() == Vector2{4.0f, 5.0f});
    static_assert(Vector2::Scale(a, {2.0f, 0.5f}) == Vector2{6.0f, 2.0f});
    static_assert(Vector2::Dot(Vector2::Up(), Vector2::Right()) == 0.0f);
    // The minimum is taken for each component, so the result can be a point that is neither input.
    static_assert(Vector2::Min(a, {1.0f, 9.0f}) == Vector2{1.0f, 4.0f});
    EXPECT_FLOAT_EQ(a.Magnitude(), 5.0f);
    EXPECT_TRUE(Vector2::Approximately(a.Normalized(), {0.6f, 0.8f}));
    EXPECT_EQ(Vector2::Zero().Normalized(), Vector2::Zero());
    EXPECT_EQ(Vector2::Lerp(Vector2::Zero(), a, 0.5f), (Vector2{1.5f, 2.0f}));
    EXPECT_EQ(a.ToString(), "(3.00, 4.00)");

    // Position first, then size: the centre is 10 + 100/2 = 60 and 20 + 50/2 = 45.
    constexpr eng::Rect r{10.0f, 20.0f, 100.0f, 50.0f};
    static_assert(r.Center() == Vector2{60.0f, 45.0f});
    // The lower edges belong to the rectangle and the upper ones do not: x = 110 is 10 + 100 and
    // already outside. Rectangles side by side therefore never both claim a point.
    static_assert(r.Contains({10.0f, 20.0f}) && !r.Contains({110.0f, 45.0f}));
    static_assert(eng::Rect::MinMax({0, 0}, {2, 3}) == eng::Rect{0, 0, 2, 3});
    // Sharing only the edge at x = 110 is not an overlap.
    static_assert(r.Overlaps({100.0f, 60.0f, 5.0f, 5.0f}) && !r.Overlaps({110.0f, 20.0f, 5.0f, 5.0f}));
}

TEST(Quaternion, ReferenceValues) {
    // The sine and cosine of 45 degrees, half of the 90 degree turns below.
    const float h = 0.70710678f;
    EXPECT_TRUE(NearComponents(Quaternion::Euler(0, 0, 180), {0.0f, 0.0f, 1.0f, 0.0f}));
    // The half turns about Y and Z combine with the pitch so that just 90 degrees about X remain.
    EXPECT_TRUE(NearComponents(Quaternion::Euler(90, 180, 180), {h, 0.0f, 0.0f, h}));
    EXPECT_TRUE(Quaternion::Euler(90, 180, 180) == Quaternion::AngleAxis(90, Vector3::Right()));
    // The Y turn (0, h, 0, h) times the X turn (h, 0, 0, h); each component is h*h = 0.5, and z is
    // negative because it comes from -y*x.
    EXPECT_TRUE(NearComponents(Quaternion::Euler(90, 90, 0), {0.5f, 0.5f, -0.5f, 0.5f}));
    EXPECT_TRUE(NearComponents(Quaternion::Euler(0, 90, 0), {0.0f, h, 0.0f, h}));
    EXPECT_TRUE(Quaternion::Euler(0, 0, 0).Equals(Quaternion::Identity()));
    EXPECT_TRUE(Quaternion::Euler(Vector3{10, 20, 30}).Equals(Quaternion::Euler(10, 20, 30)));
}

TEST(Quaternion, RotatesVectorsInTheLeftHandedFrame) {
    // The 120 degree turn about the diagonal moves each axis onto the next, X to Y to Z, and its
    // axis is passed without unit length.
    struct Case { Quaternion q; Vector3 in, out; };
    const std::vector<Case> cases = {
        {Quaternion::Euler(90, 0, 0), Vector3::Forward(), Vector3::Down()},  // positive X looks down
        {Quaternion::Euler(-90, 0, 0), Vector3::Forward(), Vector3::Up()},
        {Quaternion::Euler(0, 90, 0), Vector3::Forward(), Vector3::Right()},  // positive Y turns right
        {Quaternion::Euler(0, 0, 90), Vector3::Right(), Vector3::Up()},
        {Quaternion::Euler(0, 0, 180), Vector3::Up(), Vector3::Down()},
        {Quaternion::Identity(), {1, 2, 3}, {1, 2, 3}},
        {Quaternion::AngleAxis(120, {1, 1, 1}), Vector3::Right(), Vector3::Up()},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(c.q * c.in, c.out)) << c.q;
}

TEST(Quaternion, EulerIsYThenXThenZProduct) {
    // Includes pitches of 90 and 270, where Y and Z turn about the same line, and angles past 180.
    // The test vector has three different components, so a swapped axis or a wrong sign shows up.
    const std::vector<Vector3> angles = {
        {10, 20, 30}, {-45, 170, 95}, {90, 180, 180}, {90, 90, 0}, {300, 15, 359}, {0, -90, 45}, {270, 10, 20},
    };
    for (const Vector3& e : angles) {
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), EulerByAxes(e.x, e.y, e.z)));
        // Euler(x, y, z) applied to a vector turns z about Z first, then x, then y.
        const Vector3 v{0.3f, -0.5f, 0.8f};
        const Vector3 stepwise = Quaternion::AngleAxis(e.y, Vector3::Up()) *
                                 (Quaternion::AngleAxis(e.x, Vector3::Right()) *
                                  (Quaternion::AngleAxis(e.z, Vector3::Forward()) * v));
        EXPECT_TRUE(Near(Quaternion::Euler(e) * v, stepwise)) << e;
    }
}

TEST(Quaternion, EulerAnglesRoundTripInRange) {
    // Many triples describe one rotation, so the angles read back may differ from those put in: a
    // pitch of 179 is the same turn as (1, 180, 180). That is why rotations are compared and not
    // numbers.
    const std::vector<Vector3> angles = {
        {0, 0, 0},     {10, 20, 30},   {-10, -20, -30}, {80, 350, 1},   {280, 45, 300}, {0, 0, 180},
        {90, 0, 0},    {-90, 0, 0},    {90, 180, 180},  {90, 90, 0},    {270, 30, 60},  {90, 40, 25},
        {89.99f, 10, 5}, {-89.99f, 200, 100}, {179, 0, 0}, {400, -400, 725}, {0, 359.9999f, 0},
    };
    for (const Vector3& e : angles) {
        const Quaternion q = Quaternion::Euler(e);
        const Vector3 back = q.EulerAngles();
        // The upper bound is open: an angle such as 359.9999 must not be rounded up and returned
        // as 360.
        for (float c : {back.x, back.y, back.z}) {
            EXPECT_GE(c, 0.0f) << e;
            EXPECT_LT(c, 360.0f) << e;
        }
        EXPECT_TRUE(SameRotation(Quaternion::Euler(back), q, 0.05f)) << e << " read back as " << back;
    }
    // Pitch reads as in the camera convention: below the horizon in (0, 90], above in [270, 360).
    EXPECT_NEAR(Quaternion::Euler(30, 0, 0).EulerAngles().x, 30.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Euler(-30, 0, 0).EulerAngles().x, 330.0f, 1e-3f);
    EXPECT_TRUE(Near(Quaternion::Euler(10, 20, 30).EulerAngles(), {10, 20, 30}, 1e-3f));
    // A gimbal case keeps the pole and puts the turn on y.
    const Vector3 pole = Quaternion::Euler(90, 40, 25).EulerAngles();
    // At a pitch of 90 only the difference of y and z matters, so (90, 40, 25) is the same turn as
    // (90, 15, 0).
    EXPECT_NEAR(pole.x, 90.0f, 1e-2f);
    EXPECT_EQ(pole.z, 0.0f);
}

TEST(Quaternion, CompositionInverseAndEquality) {
    const Quaternion a = Quaternion::Euler(0, 90, 0);
    const Quaternion b = Quaternion::Euler(90, 0, 0);
    // (a * b) applies b first: forward goes down, and stays down under a yaw.
    EXPECT_TRUE(Near((a * b) * Vector3::Forward(), Vector3::Down()));
    // In the other order the yaw comes first and turns forward to the right, along the X axis,
    // where the pitch has no effect.
    EXPECT_TRUE(Near((b * a) * Vector3::Forward(), Vector3::Right()));
    const Quaternion q = Quaternion::Euler(33, -71, 12);
    EXPECT_TRUE(SameRotation(q * q.Inverse(), Quaternion::Identity()));
    EXPECT_TRUE(Near(q.Inverse() * (q * Vector3{1, 2, 3}), {1, 2, 3}));

    // Negating all four components keeps the rotation, so == accepts the pair, while Equals
    // compares the components and refuses it.
    const Quaternion negated{-q.x, -q.y, -q.z, -q.w};
    EXPECT_TRUE(q == negated);  // same rotation
    EXPECT_FALSE(q.Equals(negated));
    EXPECT_TRUE(q != Quaternion::Euler(33, -71, 13));
    EXPECT_NEAR(Quaternion::Dot(Quaternion::Identity(), Quaternion::Identity()), 1.0f, 1e-7f);
    const Quaternion scaled{q.x * 3, q.y * 3, q.z * 3, q.w * 3};
    EXPECT_TRUE(NearComponents(scaled.Normalized(), q));
    // A zero quaternion has no direction to keep, so identity stands in for it.
    EXPECT_TRUE((Quaternion{0, 0, 0, 0}).Normalized().Equals(Quaternion::Identity()));
}

TEST(Quaternion, AngleSlerpAndRotateTowards) {
    const Quaternion from = Quaternion::Identity();
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(from, to), 90.0f, 1e-3f);
    // Exactly zero is expected: rounding can push the dot product of a rotation with itself just
    // off 1, which an arc cosine would turn into a small angle or NaN.
    EXPECT_EQ(Quaternion::Angle(to, to), 0.0f);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, to, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, to, 2.0f), to));  // clamped
    // Without clamping, t = 2 goes on past the end by the same amount, from 90 to 180 degrees.
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(from, to, 2.0f), Quaternion::Euler(0, 180, 0)));
    // The short way: 350 degrees about Y is 10 the other way.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, Quaternion::Euler(0, 350, 0), 0.5f),
                             Quaternion::Euler(0, -5, 0)));
    // The last argument is the largest turn in degrees, not a fraction of the way.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 30.0f), Quaternion::Euler(0, 30, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 500.0f), to));  // no overshoot
    // Only the direction of the axis counts, not its length; a zero axis gives identity.
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(45, {0, 5, 0}), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(Quaternion::AngleAxis(45, Vector3::Zero()).Equals(Quaternion::Identity()));
}

TEST(Quaternion, LookRotation) {
    struct Case { Vector3 forward, up; };
    const std::vector<Case> cases = {
        {Vector3::Forward(), Vector3::Up()}, {Vector3::Right(), Vector3::Up()}, {Vector3::Back(), Vector3::Up()},
        {{1, -2, 3}, Vector3::Up()},         {{0, 0.3f, -1}, {0.2f, 1, 0}},     {Vector3::Down(), Vector3::Forward()},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_TRUE(Near(q * Vector3::Forward(), c.forward.Normalized())) << c.forward;
        // Up stays in the plane of forward and the requested up, on its side.
        const Vector3 up = q * Vector3::Up();
        // The cross product is the normal of the plane through the requested up and forward, so a
        // zero dot product puts the resulting up in that plane.
        EXPECT_NEAR(Vector3::Dot(up, Vector3::Cross(c.up, c.forward).Normalized()), 0.0f, 1e-4f);
        EXPECT_GT(Vector3::Dot(up, c.up), 0.0f);
    }
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Right()), Quaternion::Euler(0, 90, 0)));
    // A zero forward gives no direction to look in and yields identity.
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::Zero()).Equals(Quaternion::Identity()));
    // Up parallel to forward still gives a rotation that looks the right way.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Up(), Vector3::Up()) * Vector3::Forward(), Vector3::Up()));
    // Opposite vectors can be joined by a half turn about many axes, so the test checks where
    // forward ends up and not which rotation was chosen.
    EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::Forward(), Vector3::Back()) * Vector3::Forward(),
                     Vector3::Back()));
}

TEST(ColorAndRay, Basics) {
    // Alpha stays 1 because black and white are both opaque.
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), (Color{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), -1.0f), Color::Black());
    EXPECT_EQ(Color::Clear().a, 0.0f);
    EXPECT_EQ((Color{1.0f, 0.5f, 0.0f, 1.0f}).ToString(), "RGBA(1.000, 0.500, 0.000, 1.000)");
    // Each channel is limited to 0..1 and then rounded: 0.5 * 255 = 127.5 becomes 128, 2 becomes
    // 255 and -1 becomes 0.
    static_assert(Color32::FromColor({1.0f, 0.5f, 2.0f, -1.0f}) == Color32{255, 128, 255, 0});
    // Bytes must survive the trip through floats; cutting off instead of rounding could lose one
    // when a quotient lands just below its value.
    EXPECT_EQ(Color32::FromColor(Color32{12, 34, 56, 78}.ToColor()), (Color32{12, 34, 56, 78}));

    const eng::Ray ray({1, 2, 3}, {0, 0, 10});
    EXPECT_EQ(ray.direction, Vector3::Forward());  // kept unit length
    // With a unit direction the parameter is a distance: z is 3 + 2.5 = 5.5, where the given
    // length of 10 would have made it 28.
    EXPECT_EQ(ray.GetPoint(2.5f), (Vector3{1, 2, 5.5f}));
}

/*
 * Checks the rotation, vector and scalar helpers against angles and lengths worked out by hand.
 * Rotations are compared both as quaternions and by where they send an axis, since different Euler
 * angles can describe the same rotation. The smoothing test recomputes one step in double
 * precision, then runs many steps to check the limits.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace engine {
namespace {

TEST(Quaternion, EulerRoundTripsThroughEulerAngles) {
    // Each x lies within 90 degrees of level (350 is -10), so the angles themselves can be
    // compared. An x of 100 would be ambiguous: (100, 0, 0) is the same rotation as (80, 180,
    // 180).
    const Vector3 cases[] = {{0, 0, 0}, {10, 20, 30}, {80, 45, 0}, {350, 10, 200}, {0, 270, 90}, {45, 135, 300}};
    for (Vector3 e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        Quaternion q = Quaternion::Euler(e);
        Vector3 back = q.eulerAngles();
        EXPECT_EQ(Quaternion::Euler(back), q);
        EXPECT_NEAR(back.x, e.x, 1e-3);
        EXPECT_NEAR(back.y, e.y, 1e-3);
        EXPECT_NEAR(back.z, e.z, 1e-3);
    }
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    Quaternion q = Quaternion::Euler(90, 90, 0);
    // x = 90 turns forward to down; y = 90 after it leaves down unchanged.
    Vector3 f = q * Vector3::forward();
    EXPECT_EQ(f, Vector3::down());
    Quaternion z = Quaternion::Euler(0, 90, 90);
    // z = 90 first turns right to up, y then leaves up alone.
    EXPECT_EQ(z * Vector3::right(), Vector3::up());
}

TEST(Quaternion, SlerpClampsAndLookRotationFacesTarget) {
    Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
    EXPECT_EQ(Quaternion::Slerp(a, b, 2.0f), b);
    EXPECT_EQ(Quaternion::Slerp(a, b, -1.0f), a);
    EXPECT_NEAR(Quaternion::Slerp(a, b, 0.5f).eulerAngles().y, 45, 1e-3);
    EXPECT_EQ(Quaternion::LookRotation(Vector3::right()) * Vector3::forward(), Vector3::right());
    // A zero vector has no direction to face, so the result is the identity.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    // Looking straight up is parallel to the usual up axis, so just the forward direction is
    // checked, not the roll.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
}

TEST(Vector3, SlerpTurnsTheDirectionAndLerpsTheLength) {
    const Vector3 a{2, 0, 0}, b{0, 0, 4};
    const Vector3 mid = Vector3::Slerp(a, b, 0.5f);
    // The length is halfway from 2 to 4, and the direction is halfway through the 90 degree turn.
    EXPECT_NEAR(mid.magnitude(), 3, 1e-5);
    EXPECT_NEAR(Vector3::Angle(mid, a), 45, 1e-3);
    EXPECT_EQ(Vector3::Slerp(a, b, 3), b);
    EXPECT_EQ(Vector3::Slerp(a, b, -1), a);
    // Scales grow along one direction: the same as Lerp.
    EXPECT_EQ(Vector3::Slerp({1, 1, 1}, {3, 3, 3}, 0.25f), (Vector3{1.5f, 1.5f, 1.5f}));
    // Zero has no direction to turn from, so the result is half of b.
    EXPECT_EQ(Vector3::Slerp(Vector3::zero(), b, 0.5f), (Vector3{0, 0, 2}));
}

TEST(Quaternion, EqualityToleratesTinyDifferencesAndSign) {
    Quaternion q = Quaternion::Euler(10, 20, 30);
    // Negating all four components gives the same rotation, so equality must ignore the sign.
    EXPECT_EQ(q, (Quaternion{-q.x, -q.y, -q.z, -q.w}));
    EXPECT_EQ(q, Quaternion::Euler(10, 20, 30.01f));
    EXPECT_FALSE(q == Quaternion::Euler(10, 20, 31));
}

TEST(Mathf, SmoothDampFollowsTheSpringFormula) {
    float v = 0;
    // The velocity v is both input and output, and must be carried from one call to the next.
    float out = Mathf::SmoothDamp(0, 10, v, 0.3f, Mathf::Infinity, 1.0f / 60);
    double omega = 2 / 0.3, x = omega / 60, e = 1 / (1 + x + 0.48 * x * x + 0.235 * x * x * x);
    double change = -10, temp = (omega * change) / 60;
    // With omega about 6.667 and e about 0.895, the first step reaches about 0.056 and v about
    // 6.63.
    EXPECT_NEAR(out, 10 + (change + temp) * e, 1e-4);
    EXPECT_NEAR(v, (-omega * temp) * e, 1e-3);
    // Never overshoots and clamps the speed.
    float pos = 0;
    v = 0;
    // At a top speed of 5, covering 10 units takes at least 2 s; 600 steps give it 10 s to settle.
    for (int i = 0; i < 600; ++i) {
        pos = Mathf::SmoothDamp(pos, 10, v, 0.3f, 5.0f, 1.0f / 60);
        ASSERT_LE(pos, 10.0f);
    }
    EXPECT_NEAR(pos, 10, 1e-3);
    Vector3 vel;
    Vector3 p = Vector3::SmoothDamp({0, 0, 0}, {0, 0, 10}, vel, 0.3f, Mathf::Infinity, 1.0f / 60);
    // Motion along z alone has to match the scalar result for the same settings.
    EXPECT_NEAR(p.z, out, 1e-4);
}

TEST(Mathf, AngleHelpers) {
    // The result is the shortest signed turn, so crossing 360 gives 20 and not -340.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 2), 10);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, 2), 20);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 1, 0.5f), 0.5f);
}

}  // namespace
}  // namespace engine

/*
 * Holds the vector and colour operations too long for the header. Normalising, clamping and
 * interpolation build on one another, and each division by a length or sine is preceded by a test
 * for values too small to divide by. SmoothDamp is the one function here that changes an argument:
 * it updates the caller's velocity, which must be passed back on the next step.
 */
#include "engine/math/Vector.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

Vector2 Vector2::normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this / m : Vector2{};
}

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
    t = Mathf::Clamp01(t);
    return a + (b - a) * t;
}

Vector3 Vector3::normalized() const {
    float m = magnitude();
    // The result is exactly zero below the threshold, and callers such as Quaternion::AngleAxis
    // compare against that zero.
    return m > 1e-5f ? *this / m : Vector3{};
}

Vector3 Vector3::Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0;
    // Rounding can take the cosine just outside -1..1, where acos returns NaN.
    float d = std::clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(d) * Mathf::Rad2Deg;
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    const float la = a.magnitude();
    const float lb = b.magnitude();
    if (la == 0 || lb == 0) return Lerp(a, b, t);
    const Vector3 da = a / la;
    const Vector3 db = b / lb;
    const float cosAngle = std::clamp(Dot(da, db), -1.0f, 1.0f);
    const float angle = std::acos(cosAngle);
    const float length = la + (lb - la) * t;
    // The weights below divide by sin(angle), which vanishes as the directions meet.
    if (angle < 1e-5f) return Lerp(a, b, t);
    const float s = std::sin(angle);
    // For perpendicular inputs at t = 0.5 both weights are 0.707, giving a unit direction; lengths
    // 1 and 3 then scale it to 2.
    const Vector3 dir = da * (std::sin((1 - t) * angle) / s) + db * (std::sin(t * angle) / s);
    return dir * length;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float dist = d.magnitude();
    // The zero test matters when maxDelta is negative, as the division below would otherwise be 0
    // / 0.
    if (dist <= maxDelta || dist == 0) return target;
    return current + d / dist * maxDelta;
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    float sq = v.sqrMagnitude();
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 normal) {
    float sq = normal.sqrMagnitude();
    if (sq < Mathf::Epsilon) return v;
    // Dividing by the squared length lets the normal have any nonzero length.
    return v - normal * (Dot(v, normal) / sq);
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    Vector3 originalTo = target;
    // Limiting the distance limits the speed: with maxSpeed 10 and smoothTime 0.3 the spring sees
    // at most 3 units. Scaling the whole vector, not each axis, keeps its direction.
    change = ClampMagnitude(change, maxSpeed * smoothTime);
    target = current - change;
    Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * e;
    Vector3 output = target + (change + temp) * e;
    // Never pass the target: clamp and stop when the step overshoots.
    if (Dot(originalTo - current, output - originalTo) > 0) {
        output = originalTo;
        // Output already equals the target here, so the velocity becomes zero.
        velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : Vector3{};
    }
    return output;
}

Color Color::Lerp(Color a, Color b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace engine

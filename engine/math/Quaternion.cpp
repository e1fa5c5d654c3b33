/*
 * Builds, combines and takes apart rotations held as quaternions. The constructors go through
 * AngleAxis or, for LookRotation, through three perpendicular axes turned into a quaternion by
 * FromBasis. The interpolators first flip one input if needed so that they take the shorter arc,
 * and RotateTowards is a Slerp whose t comes from the angle. Degenerate input tends to end in
 * identity, because the vector normalized() returns an exact zero that can be tested for.
 */
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

// The axes must be unit length and perpendicular. Each branch takes the root for a component that
// is large in that case (w, x, y or z), so s, four times that component, is never a tiny divisor
// for a valid basis.
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
    // Columns r, u, f of a rotation matrix to a quaternion (Shepperd's method).
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

float WrapDegrees(float deg) {
    float d = std::fmod(deg, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative remainder such as -1e-9 rounds to exactly 360 after the addition above, so
    // it is brought back to 0 here.
    if (d >= 360.0f) d -= 360.0f;
    return d + 0.0f;  // no negative zero
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    // z first, then x, then y: q = qy * qx * qz.
    Quaternion qx = AngleAxis(x, Vector3::right());
    Quaternion qy = AngleAxis(y, Vector3::up());
    Quaternion qz = AngleAxis(z, Vector3::forward());
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    // An axis too short to normalise comes back as zero and means no rotation.
    Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0) return identity();
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0) return identity();
    Vector3 r = Vector3::Cross(up, f).normalized();
    if (r.sqrMagnitude() == 0) {
        // Forward parallel to up: any right vector perpendicular to forward will do.
        r = Vector3::Cross(std::fabs(f.y) < 0.9f ? Vector3::up() : Vector3::forward(), f).normalized();
        if (r.sqrMagnitude() == 0) r = Vector3::right();
    }
    // Already unit length, since f and r are perpendicular unit vectors.
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The absolute value makes q and -q count as one rotation; the cap keeps rounding from pushing
    // acos out of its domain.
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    // Rotations closer than about 0.16 degrees report exactly 0, which RotateTowards takes as
    // having arrived.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Dot(a, b);
    if (d < 0) {
        // Negating all four components keeps the rotation but puts b on the same side as a, so the
        // path is the shorter one.
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Nearly equal inputs make sin(theta) too small to divide by reliably; at this distance a
    // normalised straight blend is practically the same.
    if (d > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
            .normalized();
    }
    float theta = std::acos(std::min(d, 1.0f));
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

// Cheaper than Slerp: the straight blend follows the same arc after normalising, but not at a
// constant angular speed.
Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0) return to;
    // With 90 degrees to go and maxDegrees 30, t is 1/3. A negative maxDegrees gives a negative t
    // and turns away from the target.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized(), b = to.normalized();
    float d = Vector3::Dot(a, b);
    if (d > 1.0f - 1e-6f) return identity();
    if (d < -1.0f + 1e-6f) {
        // Opposite vectors have no unique axis and their cross product vanishes, so any
        // perpendicular one serves; up replaces right when a lies along x.
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin(angle) and w is 1 + cos(angle), whose ratio is tan(angle /
    // 2), so normalising yields the half angle without trigonometry. A zero input gives (0, 0, 0,
    // 1), the identity.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Vector3 Quaternion::eulerAngles() const {
    // Inverse of Euler(): with M = Ry * Rx * Rz, M[1][2] = -sin x, M[0][2]/M[2][2] give y and
    // M[1][0]/M[1][1] give z. At the poles z is folded into y.
    Quaternion q = normalized();
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    float m00 = 1 - 2 * (yy + zz);
    float m02 = 2 * (xz + wy);
    float m10 = 2 * (xy + wz), m11 = 1 - 2 * (xx + zz), m12 = 2 * (yz - wx);
    float m20 = 2 * (xz - wy), m22 = 1 - 2 * (xx + yy);
    // Rounding can carry the value slightly past 1, where asin would return NaN.
    float sx = std::clamp(-m12, -1.0f, 1.0f);
    float ex, ey, ez;
    if (std::fabs(sx) < 0.9999995f) {
        // asin only yields -90..90, so other pitches return as an equivalent triple: Euler(100, 0,
        // 0) reads back as about (80, 180, 180).
        ex = std::asin(sx);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        ex = sx > 0 ? Mathf::PI / 2 : -Mathf::PI / 2;
        // With x at 90 only y - z can be recovered, and at -90 only y + z: (90, 50, 20) reads back
        // as (90, 30, 0).
        ey = std::atan2(-m20, m00);
        ez = 0;
    }
    return {WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg), WrapDegrees(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(Dot(*this, *this));
    if (m < 1e-12f) return identity();
    return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::operator*(Quaternion o) const {
    // The right operand is applied first. The product is not renormalised, so long chains slowly
    // drift from unit length.
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    // Expands q * v * inverse(q) into two cross products; this holds for unit quaternions only.
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

}  // namespace engine

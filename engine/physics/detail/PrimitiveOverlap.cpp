#include "engine/physics/detail/PrimitiveOverlap.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::detail {
namespace {

// A sphere swept along a segment: a capsule, or a sphere when both ends are one point.
struct Swept {
    btVector3 p, q;
    btScalar radius;
};

struct Box {
    const btTransform& pose;
    btVector3 half;
};

bool SweptOf(const btCollisionShape& s, const btTransform& pose, Swept& out) {
    if (s.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        out = {pose.getOrigin(), pose.getOrigin(), static_cast<const btSphereShape&>(s).getRadius()};
        return true;
    }
    if (s.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
        const auto& capsule = static_cast<const btCapsuleShape&>(s);
        btVector3 axis(0, 0, 0);
        axis[capsule.getUpAxis()] = capsule.getHalfHeight();
        out = {pose * -axis, pose * axis, capsule.getRadius()};
        return true;
    }
    return false;
}

btScalar PointBoxDistanceSq(const btVector3& p, const btVector3& half) {
    btScalar d = 0;
    for (int i = 0; i < 3; ++i) {
        const btScalar out = std::max(std::fabs(p[i]) - half[i], btScalar(0));
        d += out * out;
    }
    return d;
}

// The distance (squared) from segment pq to the box [-half, half]. Along the segment it is a
// convex function, quadratic between the points where the segment crosses a face plane: the
// least of each piece's minimum is the answer.
btScalar SegmentBoxDistanceSq(const btVector3& p, const btVector3& q, const btVector3& half) {
    const btVector3 d = q - p;
    std::array<btScalar, 8> cuts{0, 1};  // the ends of the segment and, in order between them, its crossings
    int n = 2;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < SIMD_EPSILON) continue;
        for (btScalar side : {-half[i], half[i]}) {
            const btScalar t = (side - p[i]) / d[i];
            if (!(t > 0 && t < 1)) continue;
            // Kept in order as they come: at most six.
            int at = n++;
            for (; at > 0 && cuts[at - 1] > t; --at) cuts[at] = cuts[at - 1];
            cuts[at] = t;
        }
    }
    btScalar best = PointBoxDistanceSq(p, half);
    for (int k = 0; k + 1 < n; ++k) {
        const btScalar t0 = cuts[k], t1 = cuts[k + 1];
        const btVector3 mid = p + d * ((t0 + t1) / 2);
        // On this piece each axis is either inside its slab or beyond one face throughout.
        btScalar a = 0, b = 0;
        for (int i = 0; i < 3; ++i) {
            if (std::fabs(mid[i]) <= half[i]) continue;
            const btScalar face = mid[i] > 0 ? half[i] : -half[i];
            a += d[i] * d[i];
            b += d[i] * (p[i] - face);
        }
        const btScalar t = a > SIMD_EPSILON ? std::clamp(-b / a, t0, t1) : t0;
        best = std::min(best, PointBoxDistanceSq(p + d * t, half));
    }
    return best;
}

// The distance (squared) between segments p1q1 and p2q2.
btScalar SegmentSegmentDistanceSq(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2) {
    const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
    btScalar s = 0, t = 0;
    if (a <= SIMD_EPSILON && e <= SIMD_EPSILON) return r.length2();
    if (a <= SIMD_EPSILON) {
        t = std::clamp(f / e, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(r);
        if (e <= SIMD_EPSILON) {
            s = std::clamp(-c / a, btScalar(0), btScalar(1));
        } else {
            const btScalar b = d1.dot(d2), denom = a * e - b * b;
            s = denom > SIMD_EPSILON ? std::clamp((b * f - c * e) / denom, btScalar(0), btScalar(1)) : 0;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).length2();
}

// Separating axes of two oriented boxes: the six face normals and the nine edge crossings.
bool BoxesOverlap(const Box& a, const Box& b) {
    const btMatrix3x3& ra = a.pose.getBasis();
    const btMatrix3x3& rb = b.pose.getBasis();
    const btVector3 axesA[3] = {ra.getColumn(0), ra.getColumn(1), ra.getColumn(2)};
    const btVector3 axesB[3] = {rb.getColumn(0), rb.getColumn(1), rb.getColumn(2)};
    btScalar r[3][3], absR[3][3];
    // A little slack keeps near-parallel edges from yielding a false axis.
    constexpr btScalar kParallel = btScalar(1e-6);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = axesA[i].dot(axesB[j]);
            absR[i][j] = std::fabs(r[i][j]) + kParallel;
        }
    const btVector3 tw = b.pose.getOrigin() - a.pose.getOrigin();
    const btVector3 t(tw.dot(axesA[0]), tw.dot(axesA[1]), tw.dot(axesA[2]));
    const btVector3 &ea = a.half, &eb = b.half;
    for (int i = 0; i < 3; ++i)
        if (std::fabs(t[i]) > ea[i] + eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2]) return false;
    for (int j = 0; j < 3; ++j)
        if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) >
            ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j] + eb[j])
            return false;
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const btScalar reachA = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const btScalar reachB = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > reachA + reachB) return false;
        }
    }
    return true;
}

bool BoxSweptOverlap(const Box& box, const Swept& s) {
    const btTransform toBox = box.pose.inverse();
    return SegmentBoxDistanceSq(toBox * s.p, toBox * s.q, box.half) <= s.radius * s.radius;
}

bool SweptOverlap(const Swept& a, const Swept& b) {
    const btScalar reach = a.radius + b.radius;
    return SegmentSegmentDistanceSq(a.p, a.q, b.p, b.q) <= reach * reach;
}

bool HalfExtentsOf(const btCollisionShape& s, btVector3& out) {
    if (s.getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    out = static_cast<const btBoxShape&>(s).getHalfExtentsWithMargin();
    return true;
}

}  // namespace

std::optional<bool> PrimitiveOverlap(const btCollisionShape& a, const btTransform& poseA, const btCollisionShape& b,
                                     const btTransform& poseB) {
    btVector3 halfA, halfB;
    const bool boxA = HalfExtentsOf(a, halfA), boxB = HalfExtentsOf(b, halfB);
    Swept sweptA, sweptB;
    if (boxA && boxB) return BoxesOverlap({poseA, halfA}, {poseB, halfB});
    if (boxA) return SweptOf(b, poseB, sweptB) ? std::optional(BoxSweptOverlap({poseA, halfA}, sweptB)) : std::nullopt;
    if (!SweptOf(a, poseA, sweptA)) return std::nullopt;
    if (boxB) return BoxSweptOverlap({poseB, halfB}, sweptA);
    if (!SweptOf(b, poseB, sweptB)) return std::nullopt;
    return SweptOverlap(sweptA, sweptB);
}

}  // namespace engine::detail

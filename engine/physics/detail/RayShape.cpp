/*
 * Each collider shape is solved in closed form: RayShape reads the shape type and world transform
 * from the collision object and passes them to one routine per shape. A box is tested in its own
 * frame, spheres and capsules in world space, and capsules reuse the sphere routine for their
 * rounded ends. The result struct is written only when the answer is Hit. The formulas drop the
 * squared length of the direction, so it has to be a unit vector for distances to come out in
 * world units.
 */
#include "engine/physics/detail/RayShape.h"

#include <cmath>

namespace engine::detail {
namespace {

// Cuts the ray with the three pairs of face planes and keeps the latest entry and the earliest
// exit. With half extent 1, a start at x = -5 and direction +x, the x planes give 4 and 6, so the
// hit is at 4 with normal -x.
RayShapeResult RayBox(const btBoxShape& box, const btTransform& pose, const btVector3& from, const btVector3& dir,
                      btScalar maxDistance, RayShapeHit& hit) {
    btVector3 half = box.getHalfExtentsWithMargin();
    btVector3 o = pose.invXform(from);
    btVector3 d = pose.getBasis().transpose() * dir;
    btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
    int axis = -1;
    btScalar sign = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces can't be divided by d[i]; it misses unless it
        // already runs between them.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -half[i] || o[i] > half[i]) return RayShapeResult::Miss;
            continue;
        }
        btScalar t1 = (-half[i] - o[i]) / d[i], t2 = (half[i] - o[i]) / d[i];
        btScalar nearT = std::min(t1, t2), farT = std::max(t1, t2);
        if (nearT > enter) {
            enter = nearT;
            axis = i;
            sign = d[i] > 0 ? -1 : 1;
        }
        exit = std::min(exit, farT);
    }
    // A negative entry means the origin is inside the box or the box lies behind it. The axis
    // stays -1 only if every direction component was near zero.
    if (axis < 0 || enter > exit || enter < 0 || enter > maxDistance) return RayShapeResult::Miss;
    btVector3 n(0, 0, 0);
    n[axis] = sign;
    hit.distance = enter;
    hit.normal = pose.getBasis() * n;
    return RayShapeResult::Hit;
}

// The nearer of the ray's entries into the sphere, for a ray starting outside it.
bool RaySphere(const btVector3& center, btScalar r, const btVector3& from, const btVector3& dir, btScalar& t) {
    btVector3 m = from - center;
    // Solves t*t + 2*b*t + c = 0. From 5 units away, heading at the centre of a sphere of radius
    // 1, b = -5 and c = 24, so the root is 4.
    btScalar b = m.dot(dir), c = m.length2() - r * r;
    if (c > 0 && b > 0) return false;
    btScalar disc = b * b - c;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    return t >= 0;
}

RayShapeResult RaySphereShape(const btSphereShape& sphere, const btTransform& pose, const btVector3& from,
                              const btVector3& dir, btScalar maxDistance, RayShapeHit& hit) {
    btScalar r = sphere.getRadius();
    btVector3 c = pose.getOrigin();
    btScalar t;
    if ((from - c).length2() < r * r || !RaySphere(c, r, from, dir, t) || t > maxDistance) return RayShapeResult::Miss;
    hit.distance = t;
    hit.normal = (from + dir * t - c).normalized();
    return RayShapeResult::Hit;
}

RayShapeResult RayCapsule(const btCapsuleShape& cap, const btTransform& pose, const btVector3& from,
                          const btVector3& dir, btScalar maxDistance, RayShapeHit& hit) {
    btScalar r = cap.getRadius();
    btVector3 axis(0, 0, 0);
    axis[cap.getUpAxis()] = cap.getHalfHeight();
    btVector3 a = pose * (-axis), b = pose * axis;
    btVector3 ba = b - a;
    btScalar baba = ba.length2();
    // Inside: the origin lies within r of the axis segment.
    btScalar s = baba > 0 ? btClamped((from - a).dot(ba) / baba, btScalar(0), btScalar(1)) : 0;
    // Needed because a ray starting in one part of the capsule could otherwise report entering
    // another part, such as an end sphere.
    if ((from - (a + ba * s)).length2() < r * r) return RayShapeResult::Miss;

    btScalar best = BT_LARGE_FLOAT;
    btVector3 normal(0, 0, 0);
    if (baba > 0) {
        btVector3 oa = from - a;
        btScalar bard = ba.dot(dir), baoa = ba.dot(oa), rdoa = dir.dot(oa), oaoa = oa.length2();
        // Quadratic for the infinite cylinder, multiplied through by baba to avoid divisions. qa
        // falls to zero when the ray runs along the axis, where only the end spheres can be hit.
        btScalar qa = baba - bard * bard;
        btScalar qb = baba * rdoa - baoa * bard;
        btScalar qc = baba * oaoa - baoa * baoa - r * r * baba;
        btScalar h = qb * qb - qa * qc;
        if (qa > 1e-12f && h >= 0) {
            btScalar t = (-qb - std::sqrt(h)) / qa;
            // Position along the axis scaled by baba: between 0 and baba the hit is on the
            // straight side, otherwise an end sphere decides.
            btScalar y = baoa + t * bard;
            if (t >= 0 && y > 0 && y < baba) {
                best = t;
                normal = (oa + dir * t - ba * (y / baba)) / r;
            }
        }
    }
    for (const btVector3& end : {a, b}) {
        btScalar t;
        if (RaySphere(end, r, from, dir, t) && t < best) {
            best = t;
            normal = (from + dir * t - end) / r;
        }
    }
    // With nothing hit, best is still BT_LARGE_FLOAT, so this one test covers both no hit and too
    // far, as long as maxDistance is smaller than that.
    if (best > maxDistance) return RayShapeResult::Miss;
    hit.distance = best;
    hit.normal = normal.normalized();
    return RayShapeResult::Hit;
}

}  // namespace

RayShapeResult RayShape(const btCollisionObject& object, const btVector3& from, const btVector3& direction,
                        btScalar maxDistance, RayShapeHit& hit) {
    const btCollisionShape* shape = object.getCollisionShape();
    const btTransform& pose = object.getWorldTransform();
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            return RayBox(*static_cast<const btBoxShape*>(shape), pose, from, direction, maxDistance, hit);
        case SPHERE_SHAPE_PROXYTYPE:
            return RaySphereShape(*static_cast<const btSphereShape*>(shape), pose, from, direction, maxDistance, hit);
        case CAPSULE_SHAPE_PROXYTYPE:
            return RayCapsule(*static_cast<const btCapsuleShape*>(shape), pose, from, direction, maxDistance, hit);
        case EMPTY_SHAPE_PROXYTYPE: return RayShapeResult::Miss;
        default: return RayShapeResult::NotAnalytic;
    }
}

}  // namespace engine::detail

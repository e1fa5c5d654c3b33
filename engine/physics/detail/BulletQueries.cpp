// Sweeps and rays of the Bullet backend: the collider walks behind CharacterController moves,
// body motion and Physics::Raycast.
#include <cmath>

#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/RayShape.h"

namespace engine::detail {
namespace {

// Sweeps that start touching a surface report it at distance zero; a surface we slide along or
// move away from must not stop us.
constexpr btScalar kFacingEpsilon = 1e-4f;

// What a tree walk along a segment needs: the inverse direction, its signs and the length.
struct Segment {
    btVector3 from, to, inverse;
    unsigned signs[3];
    btScalar length;

    Segment(const btVector3& a, const btVector3& dir, btScalar len) : from(a), to(a + dir * len), length(len) {
        for (int i = 0; i < 3; ++i) {
            inverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            signs[i] = inverse[i] < 0;
        }
    }
};

// Keeps the nearest hit of a sweep.
class SweepCallback final : public btCollisionWorld::ConvexResultCallback {
public:
    explicit SweepCallback(const btVector3& direction) : dir_(direction) {}

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        Record(r.m_hitCollisionObject, r.m_hitFraction, n, r.m_hitPointLocal);
        return m_closestHitFraction;
    }

    void Record(const btCollisionObject* o, btScalar fraction, const btVector3& n, const btVector3& point) {
        if (n.dot(dir_) >= -kFacingEpsilon || fraction >= m_closestHitFraction) return;
        m_closestHitFraction = fraction;
        hit.hit = true;
        hit.normal = n;
        hit.point = point;
        hit.object = o;
    }

    SweepHit hit;

private:
    btVector3 dir_;
};

// A box whose local y axis is the world's vertical: its top and bottom are level faces.
const btBoxShape* LevelBox(const btCollisionObject& o) {
    if (o.getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return nullptr;
    if (std::fabs(o.getWorldTransform().getBasis()[1][1]) < 1 - 1e-6f) return nullptr;
    return static_cast<const btBoxShape*>(o.getCollisionShape());
}

// The tree walk of a sweep. Candidates whose exact bounds miss the swept bounds are skipped; an
// upright capsule moving straight down or up onto the flat part of a level box face is solved
// exactly (standing on box ground is the most common sweep of all, and the general convex cast
// is slow against large boxes); everything else goes to Bullet's cast.
class SweepWalk final : public btDbvt::ICollide {
public:
    SweepWalk(const btConvexShape& shape, const btTransform& from, const btVector3& motion, const SweepFilter& filter,
              SweepCallback& result)
        : shape_(shape), from_(from), to_(from), motion_(motion), filter_(filter), result_(result) {
        to_.setOrigin(from.getOrigin() + motion);
        shape.getAabb(btTransform(from.getBasis()), castMin, castMax);
        sweptMin_ = from.getOrigin() + castMin;
        sweptMax_ = from.getOrigin() + castMax;
        sweptMin_.setMin(to_.getOrigin() + castMin);
        sweptMax_.setMax(to_.getOrigin() + castMax);
        vertical_ = motion.x() == 0 && motion.z() == 0 && shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE &&
                    static_cast<const btCapsuleShape&>(shape).getUpAxis() == 1 &&
                    from.getBasis() == btMatrix3x3::getIdentity();
    }

    void Process(const btDbvtNode* leaf) override {
        auto* p = static_cast<ColliderProxy*>(leaf->data);
        if (result_.m_closestHitFraction == 0 || !filter_.Blocks(p)) return;
        btCollisionObject& o = *p;
        btVector3 lo, hi;
        o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
        if (!TestAabbAgainstAabb2(sweptMin_, sweptMax_, lo, hi)) return;
        if (vertical_ && LevelFace(o)) return;
        btCollisionWorld::objectQuerySingle(&shape_, from_, to_, &o, o.getCollisionShape(), o.getWorldTransform(),
                                            result_, 0);
    }

    btVector3 castMin, castMax;  // the cast shape's bounds about its origin

private:
    // True when the face settled the object (hit or clear miss).
    bool LevelFace(const btCollisionObject& o) {
        const btBoxShape* box = LevelBox(o);
        if (!box) return false;
        const auto& cap = static_cast<const btCapsuleShape&>(shape_);
        const btTransform& pose = o.getWorldTransform();
        btVector3 half = box->getHalfExtentsWithMargin();
        btScalar margin = box->getMargin();
        bool down = motion_.y() < 0;
        btVector3 end = from_.getOrigin() + btVector3(0, down ? -cap.getHalfHeight() : cap.getHalfHeight(), 0);
        btVector3 local = pose.invXform(end);
        if (std::fabs(local.x()) > half.x() - margin || std::fabs(local.z()) > half.z() - margin) return false;
        btScalar face = pose.getOrigin().y() + (down ? half.y() : -half.y());
        btScalar gap = down ? (end.y() - cap.getRadius()) - face : face - (end.y() + cap.getRadius());
        // Already touching or inside: the general cast knows how to report that.
        if (gap < 0) return false;
        btScalar length = std::fabs(motion_.y());
        if (gap <= length)
            result_.Record(&o, gap / length, btVector3(0, down ? 1 : -1, 0), btVector3(end.x(), face, end.z()));
        return true;
    }

    const btConvexShape& shape_;
    btTransform from_, to_;
    btVector3 motion_;
    const SweepFilter& filter_;
    SweepCallback& result_;
    btVector3 sweptMin_, sweptMax_;
    bool vertical_ = false;
};

// Boxes, spheres and capsules are tested exactly; triangle meshes by Bullet.
bool RayObject(const btCollisionObject& o, const btVector3& from, const btVector3& dir, btScalar length,
               btScalar maxDistance, RayShapeHit& hit) {
    RayShapeResult r = RayShape(o, from, dir, maxDistance, hit);
    if (r != RayShapeResult::NotAnalytic) return r == RayShapeResult::Hit;
    btVector3 to = from + dir * length;
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    cb.m_closestHitFraction = maxDistance / length;
    btTransform tf = btTransform::getIdentity(), tt = btTransform::getIdentity();
    tf.setOrigin(from);
    tt.setOrigin(to);
    btCollisionWorld::rayTestSingle(tf, tt, const_cast<btCollisionObject*>(&o), o.getCollisionShape(),
                                    o.getWorldTransform(), cb);
    if (!cb.hasHit()) return false;
    hit.distance = cb.m_closestHitFraction * length;
    hit.normal = cb.m_hitNormalWorld.normalized();
    return true;
}

// The nearest accepted collider along a ray, over the solid tree or the whole broadphase.
class RayWalk final : public btDbvt::ICollide, public btBroadphaseRayCallback {
public:
    RayWalk(const Segment& s, const btVector3& dir, const RayFilter& filter) : segment_(s), dir_(dir), filter_(filter) {
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = s.inverse[i];
            m_signs[i] = s.signs[i];
        }
        m_lambda_max = s.length;
    }

    void Process(const btDbvtNode* leaf) override { Visit(static_cast<const ColliderProxy*>(leaf->data)); }
    bool process(const btBroadphaseProxy* proxy) override {
        Visit(ColliderProxy::Of(static_cast<const btCollisionObject*>(proxy->m_clientObject)));
        return true;
    }

    RayHit best;

private:
    void Visit(const ColliderProxy* p) {
        if (!p || !p->registered || !filter_.Accepts(*p)) return;
        btScalar maxDistance = best.hit ? best.distance : segment_.length;
        RayShapeHit h;
        if (!RayObject(*p, segment_.from, dir_, segment_.length, maxDistance, h)) return;
        if (best.hit && h.distance >= best.distance) return;
        best.hit = true;
        best.distance = h.distance;
        best.normal = h.normal;
        best.proxy = p;
    }

    const Segment& segment_;
    btVector3 dir_;
    const RayFilter& filter_;
};

}  // namespace

SweepHit BulletWorld::Sweep(const btConvexShape& shape, const btTransform& from, const btVector3& motion,
                            const SweepFilter& filter) const {
    btScalar length = motion.length();
    if (length < SIMD_EPSILON) return {};
    btVector3 dir = motion / length;
    SweepCallback result(dir);
    SweepWalk walk(shape, from, motion, filter, result);
    Segment s(from.getOrigin(), dir, length);
    solids_.rayTestInternal(solids_.m_root, s.from, s.to, s.inverse, s.signs, s.length, walk.castMin, walk.castMax,
                            stack_, walk);
    SweepHit hit = result.hit;
    if (hit.hit) hit.distance = result.m_closestHitFraction * length;
    return hit;
}

btVector3 BulletWorld::FaceNormalBelow(const btCollisionObject* object, const btVector3& point,
                                       const btVector3& fallback) const {
    // A vertical probe a little inside the surface from the contact: at an edge it meets the
    // face the contact sits on top of, on a face it meets that face.
    btVector3 inward(-fallback.x(), 0, -fallback.z());
    if (inward.length2() > 1e-8f)
        inward = inward.normalized() * 0.01f;
    else
        inward.setZero();
    constexpr btScalar kReach = 0.05f;
    RayShapeHit h;
    if (!RayObject(*object, point + inward + btVector3(0, kReach, 0), btVector3(0, -1, 0), 2 * kReach, 2 * kReach, h))
        return fallback;
    return h.normal;
}

RayHit BulletWorld::Raycast(const btVector3& from, const btVector3& direction, float maxDistance,
                            const RayFilter& filter) const {
    if (world_.getNumCollisionObjects() == 0 || !(maxDistance > 0)) return {};
    // Unbounded rays end just past the farthest corner of all bounds, keeping float precision.
    btVector3 lo, hi;
    broadphase_.getBroadphaseAabb(lo, hi);
    btScalar reach = 0;
    for (int i = 0; i < 8; ++i) {
        btVector3 corner((i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(), (i & 4) ? hi.z() : lo.z());
        reach = std::max(reach, (corner - from).length());
    }
    Segment s(from, direction, std::min<btScalar>(maxDistance, reach + 1));
    RayWalk walk(s, direction, filter);
    if (filter.triggers) {
        broadphase_.rayTest(s.from, s.to, walk);
    } else {
        btVector3 zero(0, 0, 0);
        solids_.rayTestInternal(solids_.m_root, s.from, s.to, s.inverse, s.signs, s.length, zero, zero, stack_, walk);
    }
    if (walk.best.hit) walk.best.point = from + direction * walk.best.distance;
    return walk.best;
}

}  // namespace engine::detail

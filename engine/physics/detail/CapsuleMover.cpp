#include "engine/physics/detail/CapsuleMover.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

// Distance kept from a surface after a hit, so the next sweep does not start in contact.
constexpr float kGap = 0.004f;
constexpr int kSlideIterations = 4;
constexpr float kMinMove = 1e-6f;
// A contact whose normal differs from the face below it by more than ~5.7 degrees is on an
// edge: a ledge, not a slope.
constexpr float kSameFace = 0.995f;

struct Context {
    const BulletWorld& world;
    const SweepFilter& filter;
    const btCapsuleShape& shape;
    float cosLimit;
    float footBelowCenter;  // from the centre to the bottom of the skin

    SweepHit Sweep(const btVector3& from, const btVector3& motion) const {
        btTransform t = btTransform::getIdentity();
        t.setOrigin(from);
        return world.Sweep(shape, t, motion, filter);
    }
    bool Walkable(const btVector3& n) const { return n.y() >= cosLimit - 1e-4f; }
    // A slope the capsule may slide up: a walkable face, not the rim of a ledge.
    bool WalkableFace(const SweepHit& h) const {
        if (!Walkable(h.normal)) return false;
        if (h.normal.y() > 0.999f) return true;
        return world.FaceNormalBelow(h.object, h.point, h.normal).dot(h.normal) > kSameFace;
    }
};

struct Attempt {
    btVector3 pos;
    unsigned flags = 0;
    bool badStep = false;  // the step landed on a steep surface or above the step offset
};

btVector3 Slide(const Context& ctx, btVector3 pos, const btVector3& motion, unsigned& flags) {
    btVector3 remaining = motion;
    for (int i = 0; i < kSlideIterations; ++i) {
        btScalar len = remaining.length();
        if (len < kMinMove) break;
        SweepHit h = ctx.Sweep(pos, remaining);
        if (!h.hit) {
            pos += remaining;
            break;
        }
        btVector3 dir = remaining / len;
        btScalar travel = std::max<btScalar>(0, h.distance - kGap);
        pos += dir * travel;
        remaining -= dir * travel;
        btVector3 n = h.normal;
        if (ctx.WalkableFace(h)) {
            flags |= kMoveBelow;
        } else {
            // Walls and steep slopes are slid along horizontally, never climbed.
            flags |= kMoveSides;
            n.setY(0);
            if (n.length2() < 1e-8f) break;
            n.normalize();
        }
        remaining -= n * remaining.dot(n);
        // Sliding must not turn the motion back on itself (corners).
        if (remaining.dot(motion) <= 0) break;
    }
    return pos;
}

// `snap`: how far below its motion a grounded capsule looks for walkable ground to stay on
// (walking down slopes and stairs instead of leaving the ground at every step).
Attempt Try(const Context& ctx, const btVector3& start, const btVector3& side, float vertical, float step, float snap) {
    Attempt a{start};
    float rise = std::max(vertical, 0.0f) + step;
    float lifted = 0;
    if (rise > 0) {
        SweepHit h = ctx.Sweep(a.pos, btVector3(0, rise, 0));
        float d = h.hit ? std::clamp(h.distance - kGap, 0.0f, rise) : rise;
        a.pos.setY(a.pos.y() + d);
        if (h.hit && vertical > 0 && h.distance <= vertical + kGap) a.flags |= kMoveAbove;
        lifted = std::max(0.0f, d - std::max(vertical, 0.0f));
    }
    if (side.length2() > kMinMove * kMinMove) a.pos = Slide(ctx, a.pos, side, a.flags);
    float drop = lifted + std::max(-vertical, 0.0f);
    if (drop + snap <= 0) return a;
    SweepHit h = ctx.Sweep(a.pos, btVector3(0, -(drop + snap + kGap), 0));
    bool lands =
        h.hit && (h.distance <= drop + kGap || ctx.Walkable(ctx.world.FaceNormalBelow(h.object, h.point, h.normal)));
    if (!lands) {
        a.pos.setY(a.pos.y() - drop);
        return a;
    }
    a.pos.setY(a.pos.y() - std::clamp(h.distance - kGap, 0.0f, drop + snap));
    a.flags |= kMoveBelow;
    if (step > 0) {
        float highest = start.y() - ctx.footBelowCenter + std::max(vertical, 0.0f) + step + 2 * kGap;
        a.badStep = h.point.y() > highest || !ctx.Walkable(ctx.world.FaceNormalBelow(h.object, h.point, h.normal));
    }
    return a;
}

}  // namespace

CapsuleMove MoveCapsule(const BulletWorld& world, const SweepFilter& filter, const CapsuleSettings& s,
                        const btVector3& center, const btVector3& motion) {
    float radius = std::max(s.radius, 0.001f);
    float outer = radius + std::max(s.skinWidth, 0.0f);
    float cylinder = std::max(0.0f, s.height - 2 * radius);
    btCapsuleShape shape(outer, cylinder);
    float limit = std::clamp(s.slopeLimit, 0.0f, 90.0f) * SIMD_RADS_PER_DEG;
    Context ctx{world, filter, shape, std::cos(limit), cylinder / 2 + outer};
    btVector3 side(motion.x(), 0, motion.z());
    float vertical = motion.y();
    float step = side.length2() > kMinMove * kMinMove ? std::clamp(s.stepOffset, 0.0f, std::max(s.height, 0.0f)) : 0;
    float snap = s.grounded && vertical <= 0 && step > 0 ? step : 0;
    Attempt a = Try(ctx, center, side, vertical, step, snap);
    if (a.badStep) a = Try(ctx, center, side, vertical, 0, snap);
    return {a.pos, a.flags};
}

}  // namespace engine::detail

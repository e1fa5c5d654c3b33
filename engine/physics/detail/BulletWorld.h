#pragma once
// The Bullet side of the physics world: one btCollisionWorld over a dbvt broadphase, with one
// collision object per collider. Private to engine/physics (and its benchmarks); nothing outside
// the module sees a Bullet type.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {
class Collider;
class PhysicsWorld;
class Transform;
}  // namespace engine

namespace engine::detail {

inline btVector3 ToBullet(Vector3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBullet(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// The parameters a shape was built from; a change rebuilds the shape.
struct ShapeKey {
    int kind = -1;
    float a = 0, b = 0, c = 0;
    size_t vertexCount = 0, indexCount = 0;
    bool operator==(const ShapeKey&) const = default;
};

// One collider's collision object and what the pair and sweep filters need to know about it.
// Shared so that pair records of the last step keep it readable after its collider left. Every
// collision object of the backend is one, so a broadphase entry leads to it without reading the
// object's user pointer; what the pair walk reads of it shares one cache line.
struct ColliderProxy : btCollisionObject, std::enable_shared_from_this<ColliderProxy> {
    // In the collision world, taking part in pairs and queries.
    alignas(64) bool registered = false;
    // In the collision world but out of every pair and query: a disabled collider keeps its
    // entry, so that switching it on again (a sword at each strike) rebuilds nothing.
    bool parked = false;
    bool trigger = false;
    bool moving = false;  // a character controller, or attached to a Rigidbody
    bool controller = false;
    bool pairsPending = false;   // its broadphase pairs are to be looked up before the next pairs are collected
    int order = 0;               // the collider's creation order: sorts pairs and results
    unsigned activation = 0;     // counts the times it was switched on: a new activation is a new pair
    const void* body = nullptr;  // the Rigidbody it belongs to; one body's colliders never pair
    // The first pair collection to see its present pose and shape: a pair whose two entries are
    // older than its last narrow test keeps that test's answer.
    unsigned poseStep = 0;
    // Its shape's exact bounds at its pose, as taken at the backend's step `boundsStep`.
    unsigned boundsStep = 0;
    btVector3 boundsMin{0, 0, 0}, boundsMax{0, 0, 0};

    // What the owner's refresh of every step reads, next.
    Transform* transform = nullptr;  // the collider's transform, valid while registered
    std::unique_ptr<btCollisionShape> shape;
    ShapeKey key;
    int kind = 0;  // the owner's shape kind
    // The poseStep its broadphase bounds were taken at: a parked entry that comes back where it
    // was keeps its place in the broadphase's tree.
    unsigned treeStep = 0;

    btTransform pose = btTransform::getIdentity();
    Ref<Collider> collider;                // none for proxies made directly on the backend
    PhysicsWorld* owner = nullptr;         // the physics world that made it
    std::unique_ptr<btTriangleMesh> mesh;  // triangle data behind a mesh shape
    size_t slot = 0;                       // index in the owner's list
    btDbvtNode* solidLeaf = nullptr;       // in the backend's tree of solid colliders

    static ColliderProxy* Of(const btCollisionObject* o) {
        return static_cast<ColliderProxy*>(const_cast<btCollisionObject*>(o));
    }
};

// Which colliders stop a sweep: solid ones other than the mover itself, what it carries (its
// object's descendants) and the other colliders of its own body.
struct SweepFilter {
    const ColliderProxy* self = nullptr;
    const Transform* carrier = nullptr;
    const void* body = nullptr;
    bool Blocks(const ColliderProxy* p) const;
};

// Which colliders a ray may hit. Rays that may hit triggers say so: the others search only
// the solid colliders.
struct RayFilter {
    explicit RayFilter(bool withTriggers) : triggers(withTriggers) {}
    virtual ~RayFilter() = default;
    virtual bool Accepts(const ColliderProxy& p) const = 0;
    bool triggers;
};

struct RayHit {
    bool hit = false;
    float distance = 0;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};  // facing the ray
    const ColliderProxy* proxy = nullptr;
};

struct SweepHit {
    bool hit = false;
    float distance = 0;  // along the motion
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};  // from the surface towards the mover
    const btCollisionObject* object = nullptr;
};

// Two overlapping colliders, the lower order first, with both orders packed into one key (the
// first in the high half) that sorts as the pair of orders does.
struct TriggerPair {
    uint64_t key;
    ColliderProxy *a, *b;
};

class BulletWorld {
public:
    BulletWorld();
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    btCollisionWorld& world() { return world_; }
    const btCollisionWorld& world() const { return world_; }

    // The proxy needs its shape and pose set; flag changes later go through Refilter.
    void Add(ColliderProxy& p);
    void Remove(ColliderProxy& p);
    // Takes a registered proxy out of pairs and queries but keeps its broadphase entry (its pairs
    // leave the cache at the next collection); Unpark puts it back at its current pose, its pairs
    // found when the next pairs are collected.
    void Park(ColliderProxy& p);
    void Unpark(ColliderProxy& p);
    // Pairs the proxy again, when the next pairs are collected, after its flags changed.
    void Refilter(ColliderProxy& p);
    void SetPose(ColliderProxy& p, const btTransform& pose);
    void SetShape(ColliderProxy& p, std::unique_ptr<btCollisionShape> shape,
                  std::unique_ptr<btTriangleMesh> mesh = nullptr);

    // Pairs whose shapes overlap now, among those the trigger rule admits, each with the lower
    // order first, sorted by (first order, second order).
    void CollectTriggerPairs(std::vector<TriggerPair>& out);

    // The closest hit of `shape` moved by `motion` from `from` (rotation kept).
    SweepHit Sweep(const btConvexShape& shape, const btTransform& from, const btVector3& motion,
                   const SweepFilter& filter) const;
    // The surface normal of `object` straight below a point near `point`, for telling faces
    // from edges; `fallback` when the probe misses.
    btVector3 FaceNormalBelow(const btCollisionObject* object, const btVector3& point, const btVector3& fallback) const;

    // The nearest hit along a unit direction within maxDistance (which may be infinite).
    RayHit Raycast(const btVector3& from, const btVector3& direction, float maxDistance, const RayFilter& filter) const;

private:
    struct PairFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    };
    // Keeps the proxy's leaf in the solid tree in step with its pose, shape and flags.
    void PlaceSolid(ColliderProxy& p);
    // Brings the proxy's exact bounds up to this step.
    void ExactBounds(ColliderProxy& p) const;
    // Whether the shapes of a broadphase pair overlap now.
    bool Overlap(btBroadphasePair& pair, ColliderProxy& a, ColliderProxy& b);
    // Adds the broadphase pairs of the proxy's present bounds that the pair rule admits.
    void PairNow(ColliderProxy& p);
    // Asks for PairNow before the next pairs are collected: an entry switched on and given its
    // body in one frame is looked up once, and one parked before that not at all.
    void PairLater(ColliderProxy& p);

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    // Mutable: ray walks use scratch stacks inside it.
    mutable btDbvtBroadphase broadphase_;
    btCollisionWorld world_;
    PairFilter filter_;
    btManifoldArray manifolds_;
    unsigned step_ = 0;  // counts the pair collections
    std::vector<ColliderProxy*> pendingPairs_;  // those with pairsPending, in the order asked
    std::vector<TriggerPair> sortScratch_;
    // The solid colliders alone, exact bounds: sweeps and most rays never meet a trigger, and
    // levels hold many more trigger volumes than walls.
    btDbvt solids_;
    mutable btAlignedObjectArray<const btDbvtNode*> stack_;
};

// The trigger pair rule: both take part in the world, one of them is a trigger, one of them is
// moved by a body, and they do not belong to the same body.
bool TriggerPairAdmitted(const ColliderProxy& a, const ColliderProxy& b);

}  // namespace engine::detail

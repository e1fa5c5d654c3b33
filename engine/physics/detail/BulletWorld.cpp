#include "engine/physics/detail/BulletWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/Transform.h"
#include "engine/physics/detail/PrimitiveOverlap.h"

namespace engine::detail {
namespace {

bool Overlapping(btManifoldArray& manifolds) {
    for (int m = 0; m < manifolds.size(); ++m) {
        const btPersistentManifold* pm = manifolds[m];
        for (int i = 0; i < pm->getNumContacts(); ++i)
            if (pm->getContactPoint(i).getDistance() <= 0) return true;
    }
    return false;
}

// Convex shapes overlap when their cores (shapes without margin) are closer than the margins
// add up to: one GJK distance query, far cheaper than the contact manifold Bullet would build.
// Returns false when GJK cannot tell (degenerate shapes); the caller then asks for contacts.
bool ConvexOverlap(const btCollisionObject& a, const btCollisionObject& b, bool& overlapping) {
    auto* sa = static_cast<const btConvexShape*>(a.getCollisionShape());
    auto* sb = static_cast<const btConvexShape*>(b.getCollisionShape());
    btGjkEpaSolver2::sResults r;
    btVector3 guess = b.getWorldTransform().getOrigin() - a.getWorldTransform().getOrigin();
    if (guess.length2() < SIMD_EPSILON) guess.setValue(0, 1, 0);
    if (btGjkEpaSolver2::Distance(sa, a.getWorldTransform(), sb, b.getWorldTransform(), guess, r)) {
        overlapping = r.distance <= sa->getMargin() + sb->getMargin();
        return true;
    }
    if (r.status != btGjkEpaSolver2::sResults::Penetrating) return false;
    overlapping = true;
    return true;
}

// A pair's last narrow answer, kept in the pair's own user word (zeroed when Bullet makes the
// pair): the collection that took it, shifted, and whether the shapes overlapped. Only answers
// that are functions of the two shapes and poses alone are kept; mesh contacts are not. Where
// pointers have 32 bits (wasm) the word keeps the step's low 31 bits: past 2^31 collections (a
// year at 60 a second) a wrapped step only ever looks older than every pose, so answers are
// tested afresh, never wrongly reused.
uint64_t KeptAnswer(const btBroadphasePair& pair) { return reinterpret_cast<uintptr_t>(pair.m_internalInfo1); }
void KeepAnswer(btBroadphasePair& pair, unsigned step, bool overlapping) {
    pair.m_internalInfo1 = reinterpret_cast<void*>(static_cast<uintptr_t>((uint64_t{step} << 1) | (overlapping ? 1u : 0u)));
}

// Sorts on the keys packed beside the pointers (no two alike), a byte at a time from the lowest:
// the proxies stay out of it and there is no comparison to mispredict. Bytes that every key
// shares are passed over (orders are small numbers).
template <class T>
void SortByKey(std::vector<T>& v, std::vector<T>& scratch) {
    if (v.size() < 2) return;
    uint64_t any = 0, all = ~uint64_t{0};
    for (const T& k : v) {
        any |= k.key;
        all &= k.key;
    }
    const uint64_t varying = any ^ all;
    scratch.resize(v.size());
    std::array<uint32_t, 256> at;
    for (unsigned shift = 0; shift < 64; shift += 8) {
        if (!((varying >> shift) & 0xffu)) continue;
        at.fill(0);
        for (const T& k : v) ++at[(k.key >> shift) & 0xffu];
        uint32_t sum = 0;
        for (uint32_t& n : at) sum += std::exchange(n, sum);
        for (const T& k : v) scratch[at[(k.key >> shift) & 0xffu]++] = k;
        v.swap(scratch);
    }
}

// An order as an unsigned number that sorts as the signed one does.
uint32_t SortableOrder(int order) { return static_cast<uint32_t>(order) ^ 0x80000000u; }

}  // namespace

bool SweepFilter::Blocks(const ColliderProxy* p) const {
    if (!p || p == self || p->trigger || !p->registered) return false;
    if (body && p->body == body) return false;
    if (carrier && p->transform && p->transform->IsChildOf(carrier)) return false;
    return true;
}

bool TriggerPairAdmitted(const ColliderProxy& a, const ColliderProxy& b) {
    if (!a.registered || !b.registered) return false;
    if (!a.trigger && !b.trigger) return false;
    if (!a.moving && !b.moving) return false;
    return !(a.body && a.body == b.body);
}

bool BulletWorld::PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    auto* pa = ColliderProxy::Of(static_cast<const btCollisionObject*>(a->m_clientObject));
    auto* pb = ColliderProxy::Of(static_cast<const btCollisionObject*>(b->m_clientObject));
    return TriggerPairAdmitted(*pa, *pb);
}

BulletWorld::BulletWorld() : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &config_) {
    broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
    // Bounds are refreshed by SetPose for what moved; nothing is updated wholesale.
    world_.setForceUpdateAllAabbs(false);
}

BulletWorld::~BulletWorld() {
    // Proxies may outlive the backend (pair records); take their objects out first.
    for (int i = world_.getNumCollisionObjects() - 1; i >= 0; --i)
        Remove(*ColliderProxy::Of(world_.getCollisionObjectArray()[i]));
}

void BulletWorld::PlaceSolid(ColliderProxy& p) {
    if (!p.registered || p.trigger || !p.shape) {
        if (p.solidLeaf) solids_.remove(p.solidLeaf);
        p.solidLeaf = nullptr;
        return;
    }
    btVector3 lo, hi;
    p.shape->getAabb(p.pose, lo, hi);
    btDbvtVolume volume = btDbvtVolume::FromMM(lo, hi);
    if (p.solidLeaf)
        solids_.update(p.solidLeaf, volume);
    else
        p.solidLeaf = solids_.insert(volume, &p);
}

void BulletWorld::Add(ColliderProxy& p) {
    p.poseStep = step_ + 1;
    p.setCollisionFlags(0);
    p.setActivationState(DISABLE_DEACTIVATION);
    p.setWorldTransform(p.pose);
    // Registered first: the broadphase pairs a new entry at once, through the pair rule.
    p.registered = true;
    world_.addCollisionObject(&p, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    p.treeStep = p.poseStep;
    PlaceSolid(p);
}


void BulletWorld::Remove(ColliderProxy& p) {
    if (p.pairsPending) {
        pendingPairs_.erase(std::find(pendingPairs_.begin(), pendingPairs_.end(), &p));
        p.pairsPending = false;
    }
    if (!p.registered && !p.parked) return;
    world_.removeCollisionObject(&p);
    p.registered = p.parked = false;
    PlaceSolid(p);
}

void BulletWorld::Park(ColliderProxy& p) {
    if (!p.registered) return;
    p.registered = false;
    p.parked = true;
    PlaceSolid(p);
}

void BulletWorld::Unpark(ColliderProxy& p) {
    if (!p.parked) return;
    p.parked = false;
    p.registered = true;
    ++p.activation;
    p.setWorldTransform(p.pose);
    // Its bounds go back into the tree now, for queries, unless they are still those it left
    // with; its pairs wait for the step, when the rest of its object (its body above all,
    // switched on after it) has told its flags.
    if (p.treeStep != p.poseStep) {
        broadphase_.m_deferedcollide = true;
        world_.updateSingleAabb(&p);
        broadphase_.m_deferedcollide = false;
        p.treeStep = p.poseStep;
    }
    PairLater(p);
    PlaceSolid(p);
}

void BulletWorld::Refilter(ColliderProxy& p) {
    if (!p.registered) return;
    // Pairs the new flags refuse stay in the cache and are passed over by the pair rule at each
    // step (taking them out would walk every pair of the world); pairs they now admit are looked
    // up before the next pairs are collected.
    PairLater(p);
    PlaceSolid(p);
}

void BulletWorld::ExactBounds(ColliderProxy& p) const {
    if (p.boundsStep == step_) return;
    p.boundsStep = step_;
    p.getCollisionShape()->getAabb(p.getWorldTransform(), p.boundsMin, p.boundsMax);
}

void BulletWorld::PairLater(ColliderProxy& p) {
    if (p.pairsPending) return;
    p.pairsPending = true;
    pendingPairs_.push_back(&p);
}

void BulletWorld::PairNow(ColliderProxy& p) {
    // The broadphase pairs only what moves; an entry at rest would meet nothing new.
    struct PairAdder : btDbvt::ICollide {
        btBroadphaseProxy* self = nullptr;
        btOverlappingPairCache* cache = nullptr;
        void Process(const btDbvtNode* leaf) override {
            auto* other = static_cast<btBroadphaseProxy*>(leaf->data);
            if (other != self) cache->addOverlappingPair(self, other);
        }
    } adder;
    adder.self = p.getBroadphaseHandle();
    adder.cache = broadphase_.getOverlappingPairCache();
    const btDbvtVolume volume = btDbvtVolume::FromMM(adder.self->m_aabbMin, adder.self->m_aabbMax);
    for (btDbvt& set : broadphase_.m_sets) set.collideTV(set.m_root, volume, adder);
}

void BulletWorld::SetPose(ColliderProxy& p, const btTransform& pose) {
    p.pose = pose;
    p.poseStep = step_ + 1;
    p.setWorldTransform(pose);
    if (!p.registered) return;
    world_.updateSingleAabb(&p);
    p.treeStep = p.poseStep;
    PlaceSolid(p);
}

void BulletWorld::SetShape(ColliderProxy& p, std::unique_ptr<btCollisionShape> shape,
                           std::unique_ptr<btTriangleMesh> mesh) {
    bool wasIn = p.registered;
    // A new shape needs a new broadphase entry: its bounds and pair algorithms change.
    if (wasIn) Remove(p);
    p.setCollisionShape(shape.get());
    p.shape = std::move(shape);
    p.mesh = std::move(mesh);
    p.poseStep = step_ + 1;
    if (wasIn) Add(p);
}

bool BulletWorld::Overlap(btBroadphasePair& pair, ColliderProxy& a, ColliderProxy& b) {
    // Entries that stand still (a sword held out for its strike, the ground) keep the answer of
    // their pair's last test.
    const uint64_t kept = KeptAnswer(pair);
    if (kept != 0 && a.poseStep <= kept >> 1 && b.poseStep <= kept >> 1) return (kept & 1u) != 0;
    // The broadphase keeps pairs of padded bounds; shapes whose exact bounds are apart cannot
    // touch, which spares most narrow tests in a crowd. Each entry's bounds are taken once a
    // step: the ground is in a pair with every sword.
    ExactBounds(a);
    ExactBounds(b);
    if (!TestAabbAgainstAabb2(a.boundsMin, a.boundsMax, b.boundsMin, b.boundsMax)) {
        KeepAnswer(pair, step_, false);
        return false;
    }
    const btCollisionObject& oa = a;
    const btCollisionObject& ob = b;
    bool overlapping = false;
    if (const std::optional<bool> exact =
            PrimitiveOverlap(*oa.getCollisionShape(), oa.getWorldTransform(), *ob.getCollisionShape(), ob.getWorldTransform())) {
        KeepAnswer(pair, step_, *exact);
        return *exact;
    }
    if (oa.getCollisionShape()->isConvex() && ob.getCollisionShape()->isConvex() && ConvexOverlap(oa, ob, overlapping)) {
        KeepAnswer(pair, step_, overlapping);
        return overlapping;
    }
    // Triangle meshes (and what GJK could not settle) take Bullet's contact algorithm, kept on
    // the pair like the dispatcher would; its manifold carries over between steps, so its answer
    // is asked anew each time.
    pair.m_internalInfo1 = nullptr;
    btCollisionObjectWrapper wa(nullptr, oa.getCollisionShape(), &oa, oa.getWorldTransform(), -1, -1);
    btCollisionObjectWrapper wb(nullptr, ob.getCollisionShape(), &ob, ob.getWorldTransform(), -1, -1);
    if (!pair.m_algorithm) pair.m_algorithm = dispatcher_.findAlgorithm(&wa, &wb, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    if (!pair.m_algorithm) return false;
    btManifoldResult contacts(&wa, &wb);
    pair.m_algorithm->processCollision(&wa, &wb, world_.getDispatchInfo(), &contacts);
    manifolds_.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds_);
    return Overlapping(manifolds_);
}

void BulletWorld::CollectTriggerPairs(std::vector<TriggerPair>& out) {
    out.clear();
    for (ColliderProxy* p : pendingPairs_) {
        p->pairsPending = false;
        // One parked since it asked meets nothing until it is back, and then asks again.
        if (p->registered) PairNow(*p);
    }
    pendingPairs_.clear();
    broadphase_.calculateOverlappingPairs(&dispatcher_);
    ++step_;
    // Once a step, a little rebalancing keeps the solid tree good as things move.
    solids_.optimizeIncremental(1);
    btOverlappingPairCache* cache = broadphase_.getOverlappingPairCache();
    btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    for (int i = 0; i < pairs.size();) {
        btBroadphasePair& pair = pairs[i];
        auto* a = ColliderProxy::Of(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject));
        auto* b = ColliderProxy::Of(static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject));
        // The pairs of an entry switched off leave the cache as the walk meets them (the last
        // pair takes the slot): found through the cache's hash, with no search of the tree, and
        // looked up again when the entry is back.
        if (a->parked || b->parked) {
            cache->removeOverlappingPair(pair.m_pProxy0, pair.m_pProxy1, &dispatcher_);
            continue;
        }
        ++i;
        // Flags may have changed since the pair was admitted.
        if (!TriggerPairAdmitted(*a, *b)) continue;
        if (!Overlap(pair, *a, *b)) continue;
        if (b->order < a->order) std::swap(a, b);
        out.push_back({(uint64_t{SortableOrder(a->order)} << 32) | SortableOrder(b->order), a, b});
    }
    SortByKey(out, sortScratch_);
}

}  // namespace engine::detail

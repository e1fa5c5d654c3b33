#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <exception>
#include <string>
#include <tuple>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/ShapeBuilder.h"

namespace engine {
namespace {

using detail::ColliderProxy;

// Distance a dynamic body keeps from what stopped it, so its next sweep starts clear.
constexpr float kBodyGap = 0.002f;

// In the order of the handler bits of TypeDesc::triggerHandlers.
enum class TriggerEvent { Enter, Stay, Exit };

struct WorldPose {
    Vector3 point;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
};

bool Same(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// A collider's entry with what its pose was computed from: the local values along its
// transform chain. Unchanged values mean an unchanged pose, which spares the many colliders
// that never move the pose arithmetic of every step.
struct Proxy final : ColliderProxy {
    struct Link {
        const Transform* t = nullptr;
        Vector3 position, scale;
        Quaternion rotation;
    };
    // What every step's refresh reads first, together.
    Collider* live = nullptr;  // the collider, while registered (cheaper than the Ref each step)
    int depth = -1;            // links kept; -1 before the first pose or for deeper chains
    bool bodyStale = true;     // a body joined or left above it: the next refresh looks it up again
    Vector3 anchor;
    Vector3 scale;  // world scale of the last pose
    static constexpr int kChain = 4;
    std::array<Link, kChain> chain;
    GameObject* object = nullptr;  // the collider's object
    // The behaviours of the collider's object that handle trigger reports, with the handlers
    // each defines and all of them together, as of `receiversVersion` of its components.
    struct Receiver {
        Behaviour* behaviour;
        unsigned handlers;
    };
    std::vector<Receiver> receivers;
    unsigned handlers = 0;
    uint32_t receiversVersion = 0;
    bool receiversKnown = false;
    uint64_t receiversEpoch = 0;  // the world's components epoch when the list was last found current

    bool ChainUnchanged(Vector3 localAnchor) const {
        if (depth < 0 || !Same(localAnchor, anchor)) return false;
        const Transform* x = transform;
        for (int i = 0; i < depth; ++i, x = x->parent()) {
            const Link& l = chain[static_cast<size_t>(i)];
            if (x != l.t || !Same(x->localPosition(), l.position) || !Same(x->localRotation(), l.rotation) ||
                !Same(x->localScale(), l.scale))
                return false;
        }
        return x == nullptr;
    }

    void KeepChain(Vector3 localAnchor) {
        anchor = localAnchor;
        depth = 0;
        for (const Transform* x = transform; x; x = x->parent()) {
            if (depth == kChain) {
                depth = -1;
                return;
            }
            chain[static_cast<size_t>(depth++)] = Link{x, x->localPosition(), x->localScale(), x->localRotation()};
        }
    }
};

struct PairRecord {
    uint64_t key = 0;                           // the orders, as TriggerPair's
    std::shared_ptr<ColliderProxy> a, b;        // a has the lower order
    unsigned aActivation = 0, bActivation = 0;  // as they were when the pair was seen
};

PairRecord RecordOf(const detail::TriggerPair& p) {
    return PairRecord{p.key, p.a->shared_from_this(), p.b->shared_from_this(), p.a->activation, p.b->activation};
}

// Whether a kept pair sorts before one of this step (< 0), after it (> 0) or is the same pair
// (0): by the colliders' orders, then their entries and activations. A proxy made again for the
// same collider, or one switched off and on since the pair was seen, makes a new pair: it is told
// Enter again. The orders decide almost always, without reading either entry.
int Compare(const PairRecord& r, const detail::TriggerPair& p) {
    if (r.key != p.key) return r.key < p.key ? -1 : 1;
    auto kept = std::make_tuple(reinterpret_cast<uintptr_t>(r.a.get()), reinterpret_cast<uintptr_t>(r.b.get()),
                                r.aActivation, r.bActivation);
    auto now = std::make_tuple(reinterpret_cast<uintptr_t>(p.a), reinterpret_cast<uintptr_t>(p.b), p.a->activation,
                               p.b->activation);
    return kept < now ? -1 : (now < kept ? 1 : 0);
}

// Calls `fn` on every active, enabled behaviour of `self`'s object that defines the handler of
// `event`, while both colliders live; a failing handler is logged and the others still run.
// Behaviour's own handlers do nothing, so the others are not called. The object's receivers are
// kept on the entry between reports: trigger pairs are told every step, and their objects
// rarely change.
// While no component of the world came or went since the list was last found current (its
// `epoch`), the object itself is not asked.
template <class F>
void ForEachBehaviour(Proxy& self, const ColliderProxy& other, TriggerEvent event, uint64_t epoch, const char* what,
                      F&& fn) {
    if (!self.live) return;
    GameObject* go = self.object;
    if (!self.receiversKnown || self.receiversEpoch != epoch) {
        if (!self.receiversKnown || self.receiversVersion != go->componentsVersion()) {
            self.receivers.clear();
            self.handlers = 0;
            for (const auto& comp : go->components())
                if (const unsigned handlers = comp->type()->triggerHandlers) {
                    // Only behaviour types define handlers.
                    self.receivers.push_back({static_cast<Behaviour*>(comp.get()), handlers});
                    self.handlers |= handlers;
                }
            self.receiversVersion = go->componentsVersion();
            self.receiversKnown = true;
        }
        self.receiversEpoch = epoch;
    }
    const unsigned bit = 1u << static_cast<unsigned>(event);
    if (!(self.handlers & bit)) return;
    // Handlers may add components; those join from the next report. One that removes a
    // component changes the version, and the rest of this list is not trusted.
    const uint32_t version = self.receiversVersion;
    for (size_t i = 0; i < self.receivers.size(); ++i) {
        if (!self.collider || !other.collider || go->componentsVersion() != version) return;
        if (!(self.receivers[i].handlers & bit)) continue;
        Behaviour* b = self.receivers[i].behaviour;
        if (!b->isActiveAndEnabled()) continue;
        try {
            fn(b);
        } catch (const std::exception& e) {
            Debug::LogError(std::string(what) + ": " + e.what());
        }
    }
}

bool QueryAdmits(const ColliderProxy& p, int mask, QueryTriggers triggers) {
    if (!p.registered || (p.trigger && triggers == QueryTriggers::Ignore)) return false;
    Collider* c = p.collider.get();
    if (!c) return false;
    int layer = c->gameObject()->layer;
    return layer >= 0 && layer < LayerMask::kLayerCount && ((static_cast<unsigned>(mask) >> layer) & 1u);
}

struct LayerFilter final : detail::RayFilter {
    LayerFilter(int m, QueryTriggers t) : RayFilter(t == QueryTriggers::Collide), mask(m), which(t) {}
    bool Accepts(const ColliderProxy& p) const override { return QueryAdmits(p, mask, which); }
    int mask;
    QueryTriggers which;
};

class OverlapCallback final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCallback(const btCollisionObject* probe, int mask, QueryTriggers triggers)
        : probe_(probe), mask_(mask), triggers_(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* p = ColliderProxy::Of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return QueryAdmits(*p, mask_, triggers_);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (cp.getDistance() > 0) return 0;
        const btCollisionObject* other =
            a->getCollisionObject() == probe_ ? b->getCollisionObject() : a->getCollisionObject();
        found.push_back(ColliderProxy::Of(other));
        return 0;
    }

    std::vector<ColliderProxy*> found;

private:
    const btCollisionObject* probe_;
    int mask_;
    QueryTriggers triggers_;
};

// Takes the entry at `slot` out of `list`; the last one takes its place.
std::shared_ptr<ColliderProxy> TakeOut(std::vector<std::shared_ptr<ColliderProxy>>& list, size_t slot) {
    std::shared_ptr<ColliderProxy> out = std::move(list[slot]);
    if (slot + 1 != list.size()) {
        list[slot] = std::move(list.back());
        list[slot]->slot = slot;
    }
    list.pop_back();
    return out;
}

}  // namespace

struct PhysicsWorld::State {
    explicit State(const World& w) : world(w) {}
    const World& world;
    detail::BulletWorld bullet;
    std::vector<std::shared_ptr<ColliderProxy>> proxies;
    std::vector<Rigidbody*> bodies;  // in the order they joined
    struct ObjectBodies {
        Rigidbody* first;  // the first of the object's bodies to join
        int count;
    };
    std::unordered_map<const GameObject*, ObjectBodies> bodiesOf;
    std::vector<ColliderProxy*> bodyColliders;  // solid colliders attached to a body, during a step
    std::vector<PairRecord> pairs;              // overlapping trigger pairs of the last step
    std::vector<PairRecord> nextPairs;          // scratch for ReportTriggers
    // Entries of disabled colliders, until they are enabled again or destroyed; an entry's slot
    // is its index in whichever of the two lists holds it.
    std::vector<std::shared_ptr<ColliderProxy>> parked;
    std::vector<detail::TriggerPair> overlapping;  // scratch for ReportTriggers

    // Calls `fn` with the entry of every collider in the world at and below `go`.
    template <class F>
    static void ForEachEntryBelow(const GameObject* go, F&& fn);
    WorldPose PoseOf(const Transform* t, Vector3 local) const;
    Rigidbody* BodyOf(const Transform* t) const;
    void Refresh(ColliderProxy& p, bool joining);
    void Integrate(Rigidbody& body, float dt, Vector3 gravity);
    void ReportTriggers();
};

template <class F>
void PhysicsWorld::State::ForEachEntryBelow(const GameObject* go, F&& fn) {
    // Bodies join and leave at every strike: a walk without a list or a cast per component.
    for (const auto& comp : go->components())
        if (comp->type()->IsA(TypeOf<Collider>()))
            if (ColliderProxy* p = static_cast<const Collider*>(comp.get())->proxy_) fn(static_cast<Proxy&>(*p));
    for (const Transform* child : go->transform()->children()) ForEachEntryBelow(child->gameObject(), fn);
}

// The anchor point (as Transform::TransformPoint), rotation and lossy scale in one walk.
WorldPose PhysicsWorld::State::PoseOf(const Transform* t, Vector3 local) const {
    WorldPose w;
    w.point = local;
    for (const Transform* x = t; x; x = x->parent()) {
        w.point = x->localPosition() + x->localRotation() * Vector3::Scale(x->localScale(), w.point);
        w.rotation = x->localRotation() * w.rotation;
        w.scale = Vector3::Scale(x->localScale(), w.scale);
    }
    return w;
}

// The nearest Rigidbody on the transform or above it.
Rigidbody* PhysicsWorld::State::BodyOf(const Transform* t) const {
    if (bodiesOf.empty()) return nullptr;
    for (const Transform* x = t; x; x = x->parent()) {
        auto it = bodiesOf.find(x->gameObject());
        if (it != bodiesOf.end()) return it->second.first;
    }
    return nullptr;
}

void PhysicsWorld::State::Refresh(ColliderProxy& entry, bool joining) {
    auto& p = static_cast<Proxy&>(entry);
    Collider* c = p.live;
    if (!c) return;
    auto kind = static_cast<detail::ShapeKind>(p.kind);
    Vector3 anchor = detail::AnchorOf(kind, *c);
    bool moved = !p.ChainUnchanged(anchor);
    WorldPose w;
    if (moved) {
        w = PoseOf(p.transform, anchor);
        p.KeepChain(anchor);
        p.scale = w.scale;
    }
    const void* body = p.body;
    if (moved || p.bodyStale) {
        body = BodyOf(p.transform);
        p.bodyStale = false;
    }

    detail::ShapeKey key = detail::KeyOf(kind, *c, p.scale);
    if (!p.shape || !(key == p.key)) {
        std::unique_ptr<btTriangleMesh> mesh;
        auto shape = detail::BuildShape(*c, key, mesh);
        bullet.SetShape(p, std::move(shape), std::move(mesh));
        p.key = key;
    }

    bool trigger = !p.controller && c->isTrigger;
    bool moving = p.controller || body;
    if (trigger != p.trigger || moving != p.moving || body != p.body) {
        p.trigger = trigger;
        p.moving = moving;
        p.body = body;
        if (!joining) bullet.Refilter(p);
    }

    if (!moved) return;
    // A controller's capsule stays upright.
    btQuaternion rotation = p.controller ? btQuaternion::getIdentity() : detail::ToBullet(w.rotation);
    btTransform pose(rotation, detail::ToBullet(w.point));
    // A new entry joins at p.pose, and one coming back where it left keeps its place.
    if (!(pose == p.pose)) bullet.SetPose(p, pose);
}

void PhysicsWorld::State::Integrate(Rigidbody& body, float dt, Vector3 gravity) {
    if (body.useGravity) body.velocity += gravity * dt;
    Vector3 motion = body.velocity * dt;
    float length = motion.magnitude();
    if (length < 1e-7f) return;
    Vector3 dir = motion / length;

    float travel = length;
    Vector3 normal;
    bool stopped = false;
    for (ColliderProxy* p : bodyColliders) {
        if (p->body != &body || !p->shape->isConvex()) continue;
        detail::SweepFilter filter{p, nullptr, &body};
        detail::SweepHit h =
            bullet.Sweep(*static_cast<const btConvexShape*>(p->shape.get()), p->pose, detail::ToBullet(motion), filter);
        if (h.hit && h.distance < travel + kBodyGap) {
            travel = std::max(0.0f, h.distance - kBodyGap);
            normal = detail::FromBullet(h.normal);
            stopped = true;
        }
    }
    Transform* t = body.transform();
    t->SetPosition(t->position() + dir * travel);
    if (stopped) {
        float into = Vector3::Dot(body.velocity, normal);
        if (into < 0) body.velocity -= normal * into;
    }
    for (ColliderProxy* p : bodyColliders)
        if (p->body == &body) Refresh(*p, false);
}

void PhysicsWorld::State::ReportTriggers() {
    bullet.CollectTriggerPairs(overlapping);

    auto tell = [this](const PairRecord& r, TriggerEvent e) {
        static const char* names[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
        const char* what = names[static_cast<int>(e)];
        auto send = [e](Collider* other) {
            return [e, other](Behaviour* b) {
                if (e == TriggerEvent::Enter)
                    b->SendTriggerEnter(other);
                else if (e == TriggerEvent::Stay)
                    b->SendTriggerStay(other);
                else
                    b->SendTriggerExit(other);
            };
        };
        // A collider that left the world, even during this report, is told nothing more.
        if (!r.a->registered || !r.b->registered) return;
        ForEachBehaviour(static_cast<Proxy&>(*r.a), *r.b, e, world.componentsEpoch(), what, send(r.b->collider.get()));
        if (!r.a->registered || !r.b->registered) return;
        ForEachBehaviour(static_cast<Proxy&>(*r.b), *r.a, e, world.componentsEpoch(), what, send(r.a->collider.get()));
    };

    // Both lists are sorted by pair key: one merge walk finds what began, went on and ended.
    // A pair that goes on keeps its record.
    std::vector<PairRecord>& current = nextPairs;
    current.clear();
    current.reserve(overlapping.size());
    size_t i = 0, j = 0;
    while (i < pairs.size() || j < overlapping.size()) {
        const int order = i == pairs.size() ? 1 : j == overlapping.size() ? -1 : Compare(pairs[i], overlapping[j]);
        if (order < 0) {
            tell(pairs[i++], TriggerEvent::Exit);
        } else if (order > 0) {
            current.push_back(RecordOf(overlapping[j++]));
            tell(current.back(), TriggerEvent::Enter);
        } else {
            current.push_back(std::move(pairs[i++]));
            ++j;
            tell(current.back(), TriggerEvent::Stay);
        }
    }
    // The ended pairs' records let their entries go here.
    pairs.swap(current);
    current.clear();
}

PhysicsWorld::PhysicsWorld(World& world) : state_(std::make_unique<State>(world)) {}

PhysicsWorld::~PhysicsWorld() {
    for (auto& p : state_->proxies) {
        state_->bullet.Remove(*p);
        if (Collider* c = p->collider.get()) c->proxy_ = nullptr;
    }
    for (auto& p : state_->parked) {
        state_->bullet.Remove(*p);
        if (Collider* c = p->collider.get()) c->parked_ = nullptr;
    }
    state_->pairs.clear();
    state_->proxies.clear();
    state_->parked.clear();
}

void PhysicsWorld::FixedStep(double dt) {
    SyncTransforms();
    State& s = *state_;
    s.bodyColliders.clear();
    for (auto& p : s.proxies)
        if (p->body && !p->trigger) s.bodyColliders.push_back(p.get());
    for (Rigidbody* b : s.bodies)
        if (!b->isKinematic) s.Integrate(*b, static_cast<float>(dt), gravity);
    s.bodyColliders.clear();
    s.ReportTriggers();
}

void PhysicsWorld::SyncTransforms() {
    for (auto& p : state_->proxies) state_->Refresh(*p, false);
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggers triggers, RaycastHit* hit) {
    Vector3 dir = ray.direction.normalized();
    if (dir.sqrMagnitude() == 0) return false;
    detail::RayHit h = state_->bullet.Raycast(detail::ToBullet(ray.origin), detail::ToBullet(dir), maxDistance,
                                              LayerFilter(layerMask, triggers));
    if (!h.hit) return false;
    if (hit) {
        hit->point = detail::FromBullet(h.point);
        hit->normal = detail::FromBullet(h.normal);
        hit->distance = h.distance;
        hit->collider = h.proxy->collider;
        hit->transform = hit->collider ? hit->collider->transform() : nullptr;
    }
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask,
                                                   QueryTriggers triggers) {
    if (!(radius >= 0)) return {};
    btSphereShape sphere(std::max(radius, 1e-6f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    btTransform at = btTransform::getIdentity();
    at.setOrigin(detail::ToBullet(center));
    probe.setWorldTransform(at);
    OverlapCallback cb(&probe, layerMask, triggers);
    state_->bullet.world().contactTest(&probe, cb);
    std::sort(cb.found.begin(), cb.found.end(), [](auto* a, auto* b) { return a->order < b->order; });
    cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
    std::vector<Collider*> out;
    out.reserve(cb.found.size());
    for (ColliderProxy* p : cb.found)
        if (Collider* c = p->collider.get()) out.push_back(c);
    return out;
}

size_t PhysicsWorld::colliderCount() const { return state_->proxies.size(); }

void PhysicsWorld::Add(Collider* c) {
    if (!c || c->proxy_) return;
    if (c->parked_) {
        std::shared_ptr<ColliderProxy> back = TakeOut(state_->parked, c->parked_->slot);
        c->parked_ = nullptr;
        auto& p = static_cast<Proxy&>(*back);
        p.live = c;
        p.transform = c->transform();
        p.slot = state_->proxies.size();
        p.depth = -1;  // the pose is computed afresh: the object may have moved while off
        state_->Refresh(p, true);
        state_->bullet.Unpark(p);
        c->proxy_ = &p;
        state_->proxies.push_back(std::move(back));
        return;
    }
    auto p = std::make_shared<Proxy>();
    p->collider = c;
    p->live = c;
    p->object = c->gameObject();
    p->owner = this;
    p->transform = c->transform();
    p->order = c->GetInstanceID();
    p->kind = detail::KindOf(*c);
    p->controller = p->kind == detail::kController;
    p->slot = state_->proxies.size();
    state_->Refresh(*p, true);
    state_->bullet.Add(*p);
    c->proxy_ = p.get();
    state_->proxies.push_back(std::move(p));
}

void PhysicsWorld::Remove(Collider* c) {
    if (!c || !c->proxy_) return;
    auto* p = static_cast<Proxy*>(c->proxy_);
    c->proxy_ = nullptr;
    p->live = nullptr;
    state_->bullet.Park(*p);
    std::shared_ptr<ColliderProxy> kept = TakeOut(state_->proxies, p->slot);
    p->slot = state_->parked.size();
    state_->parked.push_back(std::move(kept));
    c->parked_ = p;
}

void PhysicsWorld::Forget(Collider* c) {
    Remove(c);
    if (!c || !c->parked_) return;
    std::shared_ptr<ColliderProxy> gone = TakeOut(state_->parked, c->parked_->slot);
    c->parked_ = nullptr;
    state_->bullet.Remove(*gone);
}

void PhysicsWorld::Add(Rigidbody* b) {
    if (!b || b->joined_) return;
    b->joined_ = true;
    state_->bodies.push_back(b);
    ++state_->bodiesOf.try_emplace(b->gameObject(), State::ObjectBodies{b, 0}).first->second.count;
    // A body changes only the colliders at and below its object.
    State::ForEachEntryBelow(b->gameObject(), [](Proxy& p) { p.bodyStale = true; });
}

void PhysicsWorld::Remove(Rigidbody* b) {
    if (!b || !b->joined_) return;
    b->joined_ = false;
    auto& bodies = state_->bodies;
    bodies.erase(std::find(bodies.begin(), bodies.end(), b));
    const GameObject* object = b->gameObject();
    auto at = state_->bodiesOf.find(object);
    if (--at->second.count == 0) {
        state_->bodiesOf.erase(at);
    } else if (at->second.first == b) {
        // The next to have joined of the object's other bodies.
        for (Rigidbody* other : bodies)
            if (other->gameObject() == object) {
                at->second.first = other;
                break;
            }
    }
    // Colliders it carried are static from now on, or belong to a body further up: the next
    // sync looks that up.
    State::ForEachEntryBelow(object, [&](Proxy& p) {
        p.bodyStale = true;
        if (p.body != b) return;
        p.body = nullptr;
        p.moving = p.controller;
        state_->bullet.Refilter(p);
    });
}

void PhysicsWorld::Sync(Collider* c) {
    if (c && c->proxy_) state_->Refresh(*c->proxy_, false);
}

detail::BulletWorld& PhysicsWorld::backend() { return state_->bullet; }

}  // namespace engine

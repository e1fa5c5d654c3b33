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
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/ShapeBuilder.h"

namespace engine {
namespace {

using detail::ColliderProxy;

// Distance a dynamic body keeps from what stopped it, so its next sweep starts clear.
constexpr float kBodyGap = 0.002f;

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
    static constexpr int kChain = 4;
    std::array<Link, kChain> chain;
    int depth = -1;  // links kept; -1 before the first pose or for deeper chains
    Vector3 anchor;
    Vector3 scale;   // world scale of the last pose
    uint64_t bodiesSeen = 0;
    Collider* live = nullptr;  // the collider, while registered (cheaper than the Ref each step)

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
    std::shared_ptr<ColliderProxy> a, b;  // a has the lower order
};

auto PairKey(const ColliderProxy* a, const ColliderProxy* b) {
    return std::make_tuple(a->order, b->order, reinterpret_cast<uintptr_t>(a), reinterpret_cast<uintptr_t>(b));
}

// Calls `fn` on every active, enabled behaviour of `self`'s object while both colliders live;
// a failing handler is logged and the others still run.
template <class F>
void ForEachBehaviour(const Ref<Collider>& self, const Ref<Collider>& other, const char* what, F&& fn) {
    Collider* c = self.get();
    if (!c) return;
    GameObject* go = c->gameObject();
    // Handlers may add components; those join from the next report.
    size_t n = go->components().size();
    for (size_t i = 0; i < n; ++i) {
        if (!self || !other) return;
        const auto& comps = go->components();
        if (i >= comps.size()) return;
        auto* b = dynamic_cast<Behaviour*>(comps[i].get());
        if (!b || !b->isActiveAndEnabled()) continue;
        try {
            fn(b);
        } catch (const std::exception& e) {
            Debug::LogError(std::string(what) + ": " + e.what());
        }
    }
}

// Colliders whose object's layer is in the mask, triggers only when asked.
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
        return p && QueryAdmits(*p, mask_, triggers_);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (cp.getDistance() > 0) return 0;
        const btCollisionObject* other = a->getCollisionObject() == probe_ ? b->getCollisionObject() : a->getCollisionObject();
        if (auto* p = ColliderProxy::Of(other)) found.push_back(p);
        return 0;
    }

    std::vector<ColliderProxy*> found;

private:
    const btCollisionObject* probe_;
    int mask_;
    QueryTriggers triggers_;
};

}  // namespace

struct PhysicsWorld::State {
    detail::BulletWorld bullet;
    std::vector<std::shared_ptr<ColliderProxy>> proxies;
    std::vector<Rigidbody*> bodies;  // in the order they joined
    std::unordered_map<const GameObject*, Rigidbody*> bodyOf;
    uint64_t bodiesVersion = 1;  // bumped when a body joins or leaves
    std::vector<ColliderProxy*> bodyColliders;  // solid colliders attached to a body, during a step
    std::vector<PairRecord> pairs;              // overlapping trigger pairs of the last step
    std::vector<std::pair<ColliderProxy*, ColliderProxy*>> overlapping;  // scratch for ReportTriggers
    Physics::PointerRayProvider rayProvider;

    WorldPose PoseOf(const Transform* t, Vector3 local) const;
    Rigidbody* BodyOf(const Transform* t) const;
    void Refresh(ColliderProxy& p, bool joining);
    void Integrate(Rigidbody& body, float dt, Vector3 gravity);
    void ReportTriggers();
};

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
    if (bodyOf.empty()) return nullptr;
    for (const Transform* x = t; x; x = x->parent()) {
        auto it = bodyOf.find(x->gameObject());
        if (it != bodyOf.end()) return it->second;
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
    if (moved || p.bodiesSeen != bodiesVersion) {
        body = BodyOf(p.transform);
        p.bodiesSeen = bodiesVersion;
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
    if (joining || !(pose == p.pose)) bullet.SetPose(p, pose);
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
        detail::SweepHit h = bullet.Sweep(*static_cast<const btConvexShape*>(p->shape.get()), p->pose,
                                          detail::ToBullet(motion), filter);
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
    std::vector<PairRecord> current;
    current.reserve(overlapping.size());
    for (auto& [a, b] : overlapping) current.push_back(PairRecord{a->shared_from_this(), b->shared_from_this()});

    auto tell = [](const PairRecord& r, TriggerEvent e) {
        static const char* names[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
        const char* what = names[static_cast<int>(e)];
        auto send = [e](Collider* other) {
            return [e, other](Behaviour* b) {
                if (e == TriggerEvent::Enter) b->SendTriggerEnter(other);
                else if (e == TriggerEvent::Stay) b->SendTriggerStay(other);
                else b->SendTriggerExit(other);
            };
        };
        // A collider that left the world, even during this report, is told nothing more.
        if (!r.a->registered || !r.b->registered) return;
        ForEachBehaviour(r.a->collider, r.b->collider, what, send(r.b->collider.get()));
        if (!r.a->registered || !r.b->registered) return;
        ForEachBehaviour(r.b->collider, r.a->collider, what, send(r.a->collider.get()));
    };

    // Both lists are sorted by pair key: one merge walk finds what began, went on and ended.
    size_t i = 0, j = 0;
    while (i < pairs.size() || j < current.size()) {
        if (j == current.size() ||
            (i < pairs.size() && PairKey(pairs[i].a.get(), pairs[i].b.get()) < PairKey(current[j].a.get(), current[j].b.get()))) {
            tell(pairs[i++], TriggerEvent::Exit);
        } else if (i == pairs.size() ||
                   PairKey(current[j].a.get(), current[j].b.get()) < PairKey(pairs[i].a.get(), pairs[i].b.get())) {
            tell(current[j++], TriggerEvent::Enter);
        } else {
            tell(current[j++], TriggerEvent::Stay);
            ++i;
        }
    }
    pairs = std::move(current);
}

PhysicsWorld::PhysicsWorld(World& world) : state_(std::make_unique<State>()) {
    // Taps read the pointer in PreUpdate, so input must be sampled before this service runs.
    world.GetService<InputService>();
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& p : state_->proxies) {
        state_->bullet.Remove(*p);
        if (Collider* c = p->collider.get()) c->proxy_ = nullptr;
    }
    state_->pairs.clear();
    state_->proxies.clear();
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

void PhysicsWorld::PreUpdate() {
    if (!state_->rayProvider || !Input::GetMouseButtonDown(0)) return;
    Vector3 pointer = Input::mousePosition();
    Ray ray;
    bool have = false;
    try {
        have = state_->rayProvider(Vector2{pointer.x, pointer.y}, ray);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("pointer ray: ") + e.what());
    }
    if (have) TapAt(ray);
}

void PhysicsWorld::SyncTransforms() {
    for (auto& p : state_->proxies) state_->Refresh(*p, false);
}

void PhysicsWorld::SetPointerRayProvider(Physics::PointerRayProvider provider) {
    state_->rayProvider = std::move(provider);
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

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask, QueryTriggers triggers) {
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

Collider* PhysicsWorld::TapAt(const Ray& ray) {
    RaycastHit hit;
    if (!Raycast(ray, Mathf::Infinity, Physics::kDefaultRaycastLayers, QueryTriggers::Collide, &hit)) return nullptr;
    Collider* c = hit.collider.get();
    ForEachBehaviour(hit.collider, hit.collider, "OnMouseDown", [](Behaviour* b) { b->SendMouseDown(); });
    return c;
}

size_t PhysicsWorld::colliderCount() const { return state_->proxies.size(); }

void PhysicsWorld::Add(Collider* c) {
    if (!c || c->proxy_) return;
    auto p = std::make_shared<Proxy>();
    p->collider = c;
    p->live = c;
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
    state_->bullet.Remove(*p);
    auto& list = state_->proxies;
    size_t slot = p->slot;
    if (slot + 1 != list.size()) {
        list[slot] = std::move(list.back());
        list[slot]->slot = slot;
    }
    list.pop_back();
}

void PhysicsWorld::Add(Rigidbody* b) {
    if (!b || std::find(state_->bodies.begin(), state_->bodies.end(), b) != state_->bodies.end()) return;
    state_->bodies.push_back(b);
    state_->bodyOf.try_emplace(b->gameObject(), b);
    ++state_->bodiesVersion;
}

void PhysicsWorld::Remove(Rigidbody* b) {
    auto& bodies = state_->bodies;
    auto it = std::find(bodies.begin(), bodies.end(), b);
    if (it == bodies.end()) return;
    bodies.erase(it);
    ++state_->bodiesVersion;
    auto at = state_->bodyOf.find(b->gameObject());
    if (at != state_->bodyOf.end() && at->second == b) {
        state_->bodyOf.erase(at);
        for (Rigidbody* other : bodies)
            if (other->gameObject() == b->gameObject()) {
                state_->bodyOf.emplace(other->gameObject(), other);
                break;
            }
    }
    // Colliders it carried are static from now on; the next sync refilters them.
    for (auto& p : state_->proxies) {
        if (p->body != b) continue;
        p->body = nullptr;
        p->moving = p->controller;
        state_->bullet.Refilter(*p);
    }

}

void PhysicsWorld::Sync(Collider* c) {
    if (c && c->proxy_) state_->Refresh(*c->proxy_, false);
}

detail::BulletWorld& PhysicsWorld::backend() { return state_->bullet; }

}  // namespace engine

// A physics step with 500 trigger volumes and 50 walking character controllers, through the
// engine and through Bullet alone (its collision world, ghost objects and kinematic character
// controller: what the engine adds is the difference); and rays against a level.
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <chrono>
#include <cstdint>
#include <algorithm>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace engine;

constexpr int kTriggers = 500;
constexpr int kControllers = 50;
constexpr int kProps = 200;
constexpr float kHalfArena = 60;
constexpr float kDt = 1.0f / 60.0f;

// A fixed sequence of pseudo-random numbers in [0, 1): both variants build the same level.
struct Lcg {
    uint32_t s = 12345;
    float Next() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

struct BoxDesc {
    Vector3 at, size;
    bool trigger;
};

struct Level {
    std::vector<BoxDesc> boxes;    // ground first, then props, then trigger volumes
    std::vector<Vector3> walkers;  // feet
    std::vector<Vector3> speeds;
};

Level MakeLevel() {
    Level l;
    Lcg r;
    l.boxes.push_back({{0, -0.5f, 0}, {2 * kHalfArena + 10, 1, 2 * kHalfArena + 10}, false});
    for (int i = 0; i < kProps; ++i)
        l.boxes.push_back({{r.Range(-kHalfArena, kHalfArena), 0.5f, r.Range(-kHalfArena, kHalfArena)},
                           {r.Range(0.5f, 3), r.Range(0.2f, 3), r.Range(0.5f, 3)},
                           false});
    for (int i = 0; i < kTriggers; ++i)
        l.boxes.push_back({{r.Range(-kHalfArena, kHalfArena), 1, r.Range(-kHalfArena, kHalfArena)}, {3, 2, 3}, true});
    for (int i = 0; i < kControllers; ++i) {
        l.walkers.push_back({r.Range(-kHalfArena, kHalfArena), 0.1f, r.Range(-kHalfArena, kHalfArena)});
        l.speeds.push_back({r.Range(-4, 4), 0, r.Range(-4, 4)});
    }
    return l;
}

// Turns back at the arena's edge.
void Bounce(Vector3 at, Vector3& speed) {
    if ((at.x > kHalfArena && speed.x > 0) || (at.x < -kHalfArena && speed.x < 0)) speed.x = -speed.x;
    if ((at.z > kHalfArena && speed.z > 0) || (at.z < -kHalfArena && speed.z < 0)) speed.z = -speed.z;
}

class BenchWalker : public Behaviour {
    HALVEX_TYPE(BenchWalker)
public:
    Vector3 speed;

protected:
    void FixedUpdate() override {
        Bounce(transform()->position(), speed);
        GetComponent<CharacterController>()->SimpleMove(speed);
    }
};
HALVEX_REGISTER(BenchWalker, Behaviour) {}

class TriggerCounter : public Behaviour {
    HALVEX_TYPE(TriggerCounter)
public:
    int64_t events = 0;

protected:
    void OnTriggerEnter(Collider*) override { ++events; }
    void OnTriggerStay(Collider*) override { ++events; }
    void OnTriggerExit(Collider*) override { ++events; }
};
HALVEX_REGISTER(TriggerCounter, Behaviour) {}

void BuildEngineLevel(World& world, const Level& l) {
    for (const BoxDesc& b : l.boxes) {
        GameObject* go = world.NewObject(b.trigger ? "Zone" : "Box", world.activeScene());
        go->transform()->SetPosition(b.at);
        auto* box = static_cast<BoxCollider*>(world.AddComponentDormant(go, TypeOf<BoxCollider>()));
        box->size = b.size;
        box->isTrigger = b.trigger;
        if (b.trigger) world.AddComponentDormant(go, TypeOf<TriggerCounter>());
        world.Awaken(go);
    }
    for (size_t i = 0; i < l.walkers.size(); ++i) {
        GameObject* go = world.NewObject("Walker", world.activeScene());
        go->transform()->SetPosition(l.walkers[i]);
        auto* cc = static_cast<CharacterController*>(world.AddComponentDormant(go, TypeOf<CharacterController>()));
        cc->center = {0, 1, 0};
        static_cast<BenchWalker*>(world.AddComponentDormant(go, TypeOf<BenchWalker>()))->speed = l.speeds[i];
        world.Awaken(go);
    }
}

// The level in Bullet alone, set up the way Bullet's own examples do it: a collision world with a
// dynamic AABB tree, static boxes, triggers that take no contact response, and each walker a
// pair-caching ghost moved by Bullet's kinematic character controller. Trigger pairs are the
// manifolds with contacts after the world's collision pass. No components, transforms or
// notifications: what the engine adds over Bullet is the difference.
class DirectLevel {
public:
    explicit DirectLevel(const Level& l) : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &config_) {
        broadphase_.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs_);
        for (const BoxDesc& b : l.boxes) {
            auto& o = objects_.emplace_back(std::make_unique<btCollisionObject>());
            o->setCollisionShape(Keep(std::make_unique<btBoxShape>(Bt(b.size * 0.5f))));
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(b.at)));
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                 (b.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
            // Static things meet only the walkers, as in the engine (two static colliders never pair).
            world_.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::CharacterFilter);
        }
        for (size_t i = 0; i < l.walkers.size(); ++i) {
            auto ghost = std::make_unique<btPairCachingGhostObject>();
            auto* capsule = static_cast<btConvexShape*>(Keep(std::make_unique<btCapsuleShape>(0.5f, 1.0f)));
            ghost->setCollisionShape(capsule);
            ghost->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(l.walkers[i] + Vector3{0, 1, 0})));
            ghost->setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
            world_.addCollisionObject(ghost.get(), btBroadphaseProxy::CharacterFilter,
                                      btBroadphaseProxy::StaticFilter | btBroadphaseProxy::CharacterFilter);
            auto controller = std::make_unique<btKinematicCharacterController>(ghost.get(), capsule, 0.3f);
            controller->setGravity(btVector3(0, -9.81f, 0));
            controller->setMaxSlope(btRadians(45));
            walkers_.push_back({std::move(ghost), std::move(controller), l.speeds[i]});
        }
    }
    ~DirectLevel() {
        for (auto& w : walkers_) world_.removeCollisionObject(w.ghost.get());
        for (auto& o : objects_) world_.removeCollisionObject(o.get());
    }

    void Step() {
        for (Walker& w : walkers_) {
            Bounce(FromBt(w.ghost->getWorldTransform().getOrigin()), w.speed);
            w.controller->setWalkDirection(Bt(w.speed * kDt));
            w.controller->updateAction(&world_, kDt);
        }
        world_.performDiscreteCollisionDetection();
        // A ghost keeps manifolds of its own beside the world's, so a pair may show twice; and a
        // manifold keeps points a little apart until they break: a pair counts once, touching.
        touching_.clear();
        btDispatcher& d = *world_.getDispatcher();
        for (int i = 0; i < d.getNumManifolds(); ++i) {
            const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
            const btCollisionObject *a = m->getBody0(), *b = m->getBody1();
            if (!((a->getCollisionFlags() | b->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE))
                continue;
            for (int c = 0; c < m->getNumContacts(); ++c)
                if (m->getContactPoint(c).getDistance() <= 0) {
                    touching_.emplace(std::min(a, b), std::max(a, b));
                    break;
                }
        }
        pairCount += touching_.size();
    }

    // Bullet's own closest-hit ray test, triggers skipped.
    bool NativeRay(const Ray& ray, float length) const {
        struct Solid final : btCollisionWorld::ClosestRayResultCallback {
            using ClosestRayResultCallback::ClosestRayResultCallback;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return !(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getCollisionFlags() &
                         btCollisionObject::CF_NO_CONTACT_RESPONSE);
            }
        };
        btVector3 from = Bt(ray.origin), to = Bt(ray.GetPoint(length));
        Solid cb(from, to);
        world_.rayTest(from, to, cb);
        return cb.hasHit();
    }

    size_t pairCount = 0;

private:
    struct Walker {
        std::unique_ptr<btPairCachingGhostObject> ghost;
        std::unique_ptr<btKinematicCharacterController> controller;
        Vector3 speed;
    };

    static btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }
    static Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
    btCollisionShape* Keep(std::unique_ptr<btCollisionShape> shape) { return shapes_.emplace_back(std::move(shape)).get(); }

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btGhostPairCallback ghostPairs_;
    btCollisionWorld world_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    std::vector<Walker> walkers_;
    std::set<std::pair<const btCollisionObject*, const btCollisionObject*>> touching_;
};

int64_t TriggerEvents() {
    int64_t events = 0;
    for (auto* c : Object::FindObjectsOfType<TriggerCounter>()) events += c->events;
    return events;
}

// One engine frame: every controller's FixedUpdate (SimpleMove), then the physics world's step
// (pose sync, pairs, notifications); the frame's other phases have nothing to do here.
void BM_EngineStep(benchmark::State& state) {
    World world;
    BuildEngineLevel(world, MakeLevel());
    world.Step();
    for (auto _ : state) world.Step();
    state.counters["trigger_events_per_step"] =
        static_cast<double>(TriggerEvents()) / static_cast<double>(state.iterations() + 1);
}
BENCHMARK(BM_EngineStep)->Unit(benchmark::kMicrosecond);

void BM_DirectBulletStep(benchmark::State& state) {
    DirectLevel level(MakeLevel());
    level.Step();
    for (auto _ : state) level.Step();
    state.counters["trigger_pairs_per_step"] =
        static_cast<double>(level.pairCount) / static_cast<double>(state.iterations() + 1);
}
BENCHMARK(BM_DirectBulletStep)->Unit(benchmark::kMicrosecond);

// Both, step by step in turn, so that a busy machine slows them alike: the time is the
// engine's, `overhead_pct` the engine's extra time over the direct one.
void BM_EngineOverDirect(benchmark::State& state) {
    World world;
    Level l = MakeLevel();
    BuildEngineLevel(world, l);
    DirectLevel direct(l);
    world.Step();
    direct.Step();
    double engineTime = 0, directTime = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        world.Step();
        auto t1 = std::chrono::steady_clock::now();
        direct.Step();
        auto t2 = std::chrono::steady_clock::now();
        engineTime += std::chrono::duration<double>(t1 - t0).count();
        directTime += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["direct_us"] = directTime / static_cast<double>(state.iterations()) * 1e6;
    state.counters["overhead_pct"] = (engineTime / directTime - 1) * 100;
}
BENCHMARK(BM_EngineOverDirect)->UseManualTime()->Unit(benchmark::kMicrosecond);

std::vector<Ray> MakeRays(int n) {
    Lcg r;
    std::vector<Ray> rays;
    for (int i = 0; i < n; ++i) {
        Vector3 from{r.Range(-kHalfArena, kHalfArena), 10, r.Range(-kHalfArena, kHalfArena)};
        // Alternately straight down (ground probes) and slanting across the level (aiming).
        Vector3 dir = i % 2 ? Vector3::down() : Vector3{r.Range(-1, 1), -0.05f, r.Range(-1, 1)};
        rays.emplace_back(i % 2 ? from : Vector3{from.x, 1, from.z}, dir);
    }
    return rays;
}

// Default layers, triggers ignored, unbounded length: the common game query.
void BM_Raycast(benchmark::State& state) {
    World world;
    BuildEngineLevel(world, MakeLevel());
    world.Step();
    std::vector<Ray> rays = MakeRays(1024);
    size_t i = 0, hits = 0;
    RaycastHit hit;
    for (auto _ : state) {
        hits += Physics::Raycast(rays[i++ & 1023], Mathf::Infinity, Physics::kDefaultRaycastLayers, hit);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Raycast);

// The same rays through Bullet's own ray test (iterative convex casts, every collider in one
// tree), bounded at 200 units, for comparison.
void BM_RaycastBulletNative(benchmark::State& state) {
    DirectLevel level(MakeLevel());
    level.Step();
    std::vector<Ray> rays = MakeRays(1024);
    size_t i = 0, hits = 0;
    for (auto _ : state) hits += level.NativeRay(rays[i++ & 1023], 200);
    state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastBulletNative);

}  // namespace

// A physics step with 500 trigger volumes and 50 walking character controllers, through the
// engine and the same Bullet work done directly on the backend (the layer's overhead is the
// difference); and rays against a level.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/CapsuleMover.h"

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

// The level on the backend alone, moved by the same capsule kernel and searched for the same
// trigger pairs: no components, transforms, pair bookkeeping or notifications.
class DirectLevel {
public:
    explicit DirectLevel(const Level& l) {
        for (const BoxDesc& b : l.boxes)
            Add(std::make_unique<btBoxShape>(detail::ToBullet(b.size * 0.5f)), detail::ToBullet(b.at), b.trigger,
                false);
        for (size_t i = 0; i < l.walkers.size(); ++i)
            movers_.push_back({Add(std::make_unique<btCapsuleShape>(0.5f, 1.0f),
                                   detail::ToBullet(l.walkers[i] + Vector3{0, 1, 0}), false, true),
                               l.speeds[i]});
    }
    ~DirectLevel() {
        for (auto& p : proxies_) bullet_.Remove(*p);
    }

    void Step() {
        for (Mover& m : movers_) {
            btVector3 center = m.proxy->pose.getOrigin();
            Bounce(detail::FromBullet(center), m.speed);
            if (m.grounded) m.fall = 0;
            m.fall -= 9.81f * kDt;
            detail::CapsuleSettings s;
            s.grounded = m.grounded;
            detail::CapsuleMove moved =
                detail::MoveCapsule(bullet_, detail::SweepFilter{m.proxy, nullptr, nullptr}, s, center,
                                    btVector3(m.speed.x * kDt, m.fall * kDt, m.speed.z * kDt));
            m.grounded = (moved.flags & detail::kMoveBelow) != 0;
            btTransform pose = btTransform::getIdentity();
            pose.setOrigin(moved.center);
            bullet_.SetPose(*m.proxy, pose);
        }
        bullet_.CollectTriggerPairs(pairs_);
        pairCount += pairs_.size();
    }

    // Bullet's own closest-hit ray test, triggers skipped.
    bool NativeRay(const Ray& ray, float length) const {
        struct Solid final : btCollisionWorld::ClosestRayResultCallback {
            using ClosestRayResultCallback::ClosestRayResultCallback;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return !detail::ColliderProxy::Of(static_cast<const btCollisionObject*>(proxy->m_clientObject))
                            ->trigger;
            }
        };
        btVector3 from = detail::ToBullet(ray.origin), to = detail::ToBullet(ray.GetPoint(length));
        Solid cb(from, to);
        bullet_.world().rayTest(from, to, cb);
        return cb.hasHit();
    }

    size_t pairCount = 0;

private:
    struct Mover {
        detail::ColliderProxy* proxy;
        Vector3 speed;
        float fall = 0;
        bool grounded = false;
    };

    detail::ColliderProxy* Add(std::unique_ptr<btCollisionShape> shape, btVector3 at, bool trigger, bool controller) {
        auto p = std::make_shared<detail::ColliderProxy>();
        p->order = static_cast<int>(proxies_.size());
        p->trigger = trigger;
        p->controller = controller;
        p->moving = controller;
        bullet_.SetShape(*p, std::move(shape));
        p->pose.setOrigin(at);
        bullet_.Add(*p);
        proxies_.push_back(p);
        return p.get();
    }

    detail::BulletWorld bullet_;
    std::vector<std::shared_ptr<detail::ColliderProxy>> proxies_;
    std::vector<Mover> movers_;
    std::vector<std::pair<detail::ColliderProxy*, detail::ColliderProxy*>> pairs_;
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

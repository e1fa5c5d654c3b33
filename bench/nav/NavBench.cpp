// Navigation costs: baking a 100 x 100 level with 50 box obstacles, and one frame of a crowd of
// agents moved through NavMeshService next to the same crowd driven through Detour directly
// (the difference is the service's per-agent bookkeeping: transforms, turning, braking).
#include <benchmark/benchmark.h>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshService.h"
#include "engine/nav/detail/CrowdSetup.h"
#include "engine/nav/detail/NavGeometry.h"
#include "engine/nav/detail/NavMeshBuilder.h"
#include "engine/physics/Collider.h"

namespace {

using namespace engine;

constexpr double kDt = 1.0 / 60.0;
constexpr int kRetargetFrames = 120;  // every agent gets a new destination this often

// A fixed-seed generator so every run (and both crowds) sees the same level and agents.
struct Lcg {
    uint32_t s = 12345;
    float Next(float lo, float hi) {
        s = s * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    }
};

void Box(const std::string& name, Vector3 center, Vector3 size, bool walkable) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(center);
    auto* box = g->AddComponent<BoxCollider>();
    box->size = size;
    box->walkable = walkable;
}

void BuildLevel() {
    Box("Floor", {0, -0.5f, 0}, {100, 1, 100}, true);
    Lcg rng;
    for (int i = 0; i < 50; ++i) {
        const Vector3 size{rng.Next(1, 5), 2, rng.Next(1, 5)};
        Box("Obstacle" + std::to_string(i), {rng.Next(-45, 45), 1, rng.Next(-45, 45)}, size, false);
    }
}

// Points on the navmesh: agent starts, then one set of destinations per retarget.
std::vector<Vector3> MeshPoints(int n, Lcg& rng) {
    std::vector<Vector3> out;
    while (static_cast<int>(out.size()) < n) {
        Vector3 hit;
        if (NavMesh::SamplePosition({rng.Next(-48, 48), 0, rng.Next(-48, 48)}, 1.0f, hit)) out.push_back(hit);
    }
    return out;
}

struct Scenario {
    std::vector<Vector3> starts;
    std::vector<std::vector<Vector3>> goals;  // per retarget round
    Vector3 Goal(int round, int agent) const {
        return goals[static_cast<size_t>(round) % goals.size()][static_cast<size_t>(agent)];
    }
};

Scenario MakeScenario(int agents) {
    Lcg rng;
    Scenario s;
    s.starts = MeshPoints(agents, rng);
    for (int r = 0; r < 8; ++r) s.goals.push_back(MeshPoints(agents, rng));
    return s;
}

void BM_NavMeshBake(benchmark::State& state) {
    World world;
    BuildLevel();
    auto& nav = world.GetService<NavMeshService>();
    nav.settings.bakeThreads = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(nav.Bake());
    state.counters["polygons"] = nav.polygonCount();
}
// Argument: bake threads (0 = one per core, up to eight). Wall time is what a scene load waits.
BENCHMARK(BM_NavMeshBake)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CrowdUpdateService(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World world;
    BuildLevel();
    auto& nav = world.GetService<NavMeshService>();
    if (!nav.Bake()) throw std::runtime_error("the benchmark level has no navmesh");
    const Scenario sc = MakeScenario(n);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < n; ++i) {
        GameObject* g = GameObject::Create("Agent" + std::to_string(i));
        g->transform()->SetPosition(sc.starts[static_cast<size_t>(i)]);
        agents.push_back(g->AddComponent<NavMeshAgent>());
    }
    int frame = 0, round = 0;
    auto retarget = [&] {
        for (int i = 0; i < n; ++i) (void)agents[static_cast<size_t>(i)]->SetDestination(sc.Goal(round, i));
        ++round;
    };
    retarget();
    for (auto _ : state) {
        if (++frame % kRetargetFrames == 0) retarget();
        nav.PostUpdate(kDt);
    }
    state.counters["capacity"] = nav.crowdCapacity();
}
BENCHMARK(BM_CrowdUpdateService)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same agents, parameters and requests handed to dtCrowd by hand, set up as the service sets
// up its own crowd.
void BM_CrowdUpdateDetour(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World world;
    BuildLevel();
    auto& nav = world.GetService<NavMeshService>();
    if (!nav.Bake()) throw std::runtime_error("the benchmark level has no navmesh");
    const Scenario sc = MakeScenario(n);
    std::string error;
    nav::NavMeshPtr mesh =
        nav::BuildNavMesh(nav::CollectGeometry(world, nav.settings.agentMaxSlope), nav.settings, error);
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    query->init(mesh.get(), 4096);
    int capacity = nav.settings.crowdCapacity;
    while (capacity < n) capacity *= 2;  // what the service grows to
    nav::CrowdPtr crowd = nav::MakeCrowd(capacity, nav.settings.agentRadius, mesh.get());
    // An agent's own defaults, with avoidance on as the service has it until an agent's last leg.
    GameObject* probe = GameObject::Create("DefaultAgent");
    const NavMeshAgent& d = *probe->AddComponent<NavMeshAgent>();
    const dtCrowdAgentParams p = nav::AgentParams(d.radius, d.height, d.acceleration, d.speed, nav::Steering::Full);
    Object::Destroy(probe);
    dtQueryFilter filter;
    const float ext[3] = {nav.settings.queryExtents.x, nav.settings.queryExtents.y, nav.settings.queryExtents.z};
    std::vector<int> slots;
    for (Vector3 s : sc.starts) {
        const float pos[3] = {s.x, s.y, s.z};
        slots.push_back(crowd->addAgent(pos, &p));
    }
    int frame = 0, round = 0;
    auto retarget = [&] {
        for (int i = 0; i < n; ++i) {
            const Vector3 g = sc.Goal(round, i);
            const float pos[3] = {g.x, g.y, g.z};
            float nearest[3];
            dtPolyRef ref = 0;
            query->findNearestPoly(pos, ext, &filter, &ref, nearest);
            crowd->requestMoveTarget(slots[static_cast<size_t>(i)], ref, nearest);
        }
        ++round;
    };
    retarget();
    for (auto _ : state) {
        if (++frame % kRetargetFrames == 0) retarget();
        crowd->update(static_cast<float>(kDt), nullptr);
    }
    dtFreeNavMeshQuery(query);
}
BENCHMARK(BM_CrowdUpdateDetour)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

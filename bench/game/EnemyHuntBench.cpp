// One frame of N sword fighters hunting the hero across one navmesh: each fighter's decision
// and state step, the crowd moving every agent, and the physics step with N capsules. The hero
// stands still (its own logic is off) so that only the enemies' cost is measured. `per_enemy` is
// the CPU time of a frame divided by the fighters: a crowd that scales linearly keeps it flat
// from 100 to 3,000 fighters.
#include <benchmark/benchmark.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "BenchLevel.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshService.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "game/ai/MeleeAI.h"
#include "game/characters/Player.h"
#include "game/managers/GameManager.h"

namespace {

using namespace Halvex::v1;

using bench::Add;

void BM_SwordFightersHunting(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::World world;
    // Wide enough for the outermost ring of the largest crowd, the same for every count.
    bench::BenchLevel level = bench::MakeBenchLevel(world, 600);
    std::vector<engine::GameObject*>& roots = level.roots;

    // Rings of 60 fighters, 5 units apart, from 15 units out (about 100 for 1,000 fighters, 260
    // for 3,000) walking at 1 unit/s: over the 300 measured frames (5 s) none arrives, so every
    // frame is a hunting frame.
    std::vector<AI::MeleeAI*> fighters;
    for (int i = 0; i < count; ++i) {
        const float ring = 15.0f + static_cast<float>(i / 60) * 5.0f;
        const float angle = static_cast<float>(i % 60) * 6.0f * 3.14159265f / 180.0f;
        engine::GameObject* g = world.NewObject("Fighter", world.activeScene());
        g->tag = "Enemy";
        g->transform()->SetPosition({ring * std::cos(angle), 0, ring * std::sin(angle)});
        auto* cc = Add<engine::CharacterController>(world, g);
        cc->center = {0, 1, 0};
        cc->radius = 0.4f;
        auto* agent = Add<engine::NavMeshAgent>(world, g);
        agent->speed = 1.0f;
        agent->radius = 0.4f;
        auto* ai = Add<AI::MeleeAI>(world, g);
        ai->baseProperties.health = 100;
        ai->properties.attackDistance = 1;
        fighters.push_back(ai);
        roots.push_back(g);
    }
    for (engine::GameObject* g : roots) world.Awaken(g);
    if (!world.GetService<engine::NavMeshService>().Bake())
        throw std::runtime_error("the benchmark level has no navmesh");
    world.Step();
    for (AI::MeleeAI* f : fighters) f->ExitSpawnEvent();
    for (int i = 0; i < 30; ++i) world.Step();
    std::vector<engine::Vector3> from;
    for (AI::MeleeAI* f : fighters) from.push_back(f->transform()->position());
    for (auto _ : state) world.Step();
    int hunting = 0;
    float walked = 0;
    for (size_t i = 0; i < fighters.size(); ++i) {
        hunting += fighters[i]->AIstate() == AI::BaseAI::State::Hunt;
        walked += engine::Vector3::Distance(from[i], fighters[i]->transform()->position());
    }
    state.counters["hunting"] = hunting;
    state.counters["walked"] = walked / static_cast<float>(count);  // mean world units per fighter
    state.counters["per_enemy"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetComplexityN(count);
}
BENCHMARK(BM_SwordFightersHunting)
    ->Arg(10)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

// One frame of the challenge arena in the middle of a wave with N enemies alive: the arena's own
// step (glow, music, gate), every arena sword fighter's decision and state step, the crowd moving
// every agent on the arena's navmesh and the physics step with N capsules. The enemies come from
// the arena's own spawn call, at spawn points on rings 30 to 75 units out, walking at 1 unit/s, so
// over the measured frames none reaches the hero (who stands still, its own logic off) and every
// frame is a hunting frame. Reported: the time per frame and, as `per_enemy`, per enemy and frame.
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
#include "game/events/ArenaWave.h"
#include "game/managers/GameManager.h"

namespace {

using namespace Halvex::v1;

using bench::Add;

void BM_ArenaWaveFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::World world;
    bench::BenchLevel level = bench::MakeBenchLevel(world, 200);
    std::vector<engine::GameObject*>& roots = level.roots;

    engine::GameObject* fighter = world.NewTemplate("Fighter");
    fighter->tag = "Enemy";
    auto* cc = Add<engine::CharacterController>(world, fighter);
    cc->center = {0, 1, 0};
    cc->radius = 0.4f;
    auto* agent = Add<engine::NavMeshAgent>(world, fighter);
    agent->speed = 1.0f;
    agent->radius = 0.4f;
    auto* ai = Add<AI::MeleeAI>(world, fighter);
    ai->baseProperties.health = 100;
    ai->properties.attackDistance = 1;

    engine::GameObject* arenaObject = world.NewObject("Arena", world.activeScene());
    auto* arena = Add<Events::ArenaWave>(world, arenaObject);
    arena->enemies.push_back({engine::Ref<AI::BaseAI>(ai)});
    for (int i = 0; i < 400; ++i) {
        const float ring = 30.0f + static_cast<float>(i / 40) * 5.0f;
        const float angle = static_cast<float>(i % 40) * 9.0f * 3.14159265f / 180.0f;
        engine::GameObject* p = world.NewObject("Point", world.activeScene());
        p->transform()->SetPosition({ring * std::cos(angle), 0, ring * std::sin(angle)});
        arena->spawnPoints.emplace_back(p->transform());
        roots.push_back(p);
    }
    roots.push_back(arenaObject);
    for (engine::GameObject* g : roots) world.Awaken(g);
    if (!world.GetService<engine::NavMeshService>().Bake())
        throw std::runtime_error("the benchmark arena has no navmesh");
    world.Step();

    // The wave is running and fully spawned: the spawn sequence has nothing left to add.
    arena->counter = 0;
    arena->maxCount = arena->maxSpawnedCount = arena->spawnedCount = count;
    for (int i = 0; i < count; ++i) arena->Spawn();
    world.Step();
    std::vector<AI::MeleeAI*> fighters = engine::Object::FindObjectsOfType<AI::MeleeAI>();
    for (AI::MeleeAI* f : fighters) f->ExitSpawnEvent();
    for (int i = 0; i < 30; ++i) world.Step();

    for (auto _ : state) world.Step();
    int hunting = 0;
    for (AI::MeleeAI* f : fighters) hunting += f->arenaBaseAI && f->AIstate() == AI::BaseAI::State::Hunt;
    state.counters["hunting"] = hunting;
    state.counters["per_enemy"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetComplexityN(count);
}
BENCHMARK(BM_ArenaWaveFrame)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

// One frame of an arena of N shipped sword fighters (the SwordFighter prefab: animator, sword
// damage volume, health bar, renderers) packed around the hero, every one of them in reach and
// striking, against the same arena with the strikes off (no sword volume ever opens): what the
// sword triggers cost, and how that grows with N. The hero takes the blows and never falls.
#include <benchmark/benchmark.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "BenchLevel.h"
#include "engine/core/Asset.h"
#include "engine/core/World.h"
#include "engine/io/Content.h"
#include "engine/nav/NavMeshService.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "game/ai/MeleeAI.h"
#include "game/characters/Player.h"
#include "game/managers/GameManager.h"

namespace {

using namespace Halvex::v1;

using bench::Add;

void BM_SwordArena(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool strikes = state.range(1) != 0;
    engine::World world;
    engine::Content content(HALVEX_CONTENT_DIR);
    content.Install(world);
    engine::Assets::SetContentDir(HALVEX_CONTENT_DIR);

    bench::BenchLevel level = bench::MakeBenchLevel(world, 200);
    std::vector<engine::GameObject*>& roots = level.roots;
    auto* hero = level.hero;
    // What every level has and the fighters' parts look up: the parking places of one-shot sounds
    // and pickups, and the camera target the health bars turn to.
    for (const char* name : {"SoundCaches", "ObjectCaches", "CameraTargetMain"})
        roots.push_back(world.NewObject(name, world.activeScene()));
    auto* controller = Add<engine::CharacterController>(world, hero->gameObject());
    controller->center = {0, 1, 0};
    controller->radius = 0.4f;
    hero->baseProperties.health = 1e30f;
    for (engine::GameObject* g : roots) world.Awaken(g);

    // A square grid 1.5 units apart with the hero in the middle: every fighter reaches the hero
    // from where it stands (the reach is widened to the grid), so all of them strike in turn and
    // their swords sweep through their neighbours' capsules.
    const engine::GameObject* fighterTemplate = world.Template("SwordFighter");
    std::vector<AI::MeleeAI*> fighters;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count + 1))));
    for (int i = 0; fighters.size() < static_cast<size_t>(count); ++i) {
        const int x = i % side - side / 2, z = i / side - side / 2;
        if (x == 0 && z == 0) continue;
        engine::Vector3 at{static_cast<float>(x) * 1.5f, 0, static_cast<float>(z) * 1.5f};
        engine::GameObject* g = engine::Object::Instantiate(fighterTemplate, at, engine::Quaternion::identity());
        auto* ai = g->GetComponent<AI::MeleeAI>();
        ai->standalone = true;
        ai->detectDistance = 1000;
        ai->properties.attackDistance = 1000;
        ai->properties.attackDelayDuration = 0;  // strike after strike
        if (!strikes) ai->damageZone = nullptr;
        fighters.push_back(ai);
    }
    if (!world.GetService<engine::NavMeshService>().Bake())
        throw std::runtime_error("the benchmark arena has no navmesh");
    // Past the spawn clip and into the strikes.
    for (int i = 0; i < 180; ++i) world.Step();
    long long attacking = 0;
    for (auto _ : state) {
        world.Step();
        state.PauseTiming();
        for (AI::MeleeAI* f : fighters) attacking += f->AIstate() == AI::BaseAI::State::Attack;
        state.ResumeTiming();
    }
    // The share of fighters striking in a measured frame.
    state.counters["attacking"] =
        static_cast<double>(attacking) / static_cast<double>(count) / static_cast<double>(state.iterations());
    state.counters["us_per_fighter"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetComplexityN(count);
}
BENCHMARK(BM_SwordArena)
    ->ArgNames({"fighters", "strikes"})
    ->ArgsProduct({{100, 1000}, {0, 1}})
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

}  // namespace

// One frame of each story level as shipped, headless: the Boot scene's managers and the level's
// own objects, prefabs, navmesh and animators, with the hero running forward from the spawn into
// whatever the level holds (he cannot fall, so the fights go on for the whole measurement).
#include <benchmark/benchmark.h>

#include <string>

#include "ShippedBoot.h"
#include "engine/input/Input.h"
#include "game/characters/Player.h"
#include "game/managers/GameManager.h"

namespace {

using namespace Halvex::v1;

// The first seconds after the load (spawn clips, the camera's settling) are left out.
constexpr int kWarmUpFrames = 120;

// Makes `level` the current level of the fresh save, as the play dialog does before loading it.
bool SelectLevel(Managers::DataManager& dm, const std::string& level) {
    for (const auto& chapter : dm.data->chapters)
        for (const auto& l : chapter->levels)
            if (l->levelName == level) {
                dm.currentChapter = chapter;
                dm.currentLevel = l;
                return true;
            }
    return false;
}

void BM_StoryLevel(benchmark::State& state, const std::string& level) {
    bench::ShippedBoot boot;  // a fresh save each run
    engine::World& world = boot.world;
    if (!SelectLevel(boot.dm(), level)) {
        state.SkipWithError(("no level " + level + " in the default data").c_str());
        return;
    }
    world.LoadSceneNow(level);
    world.Step();
    auto* gm = Managers::GameManager::instance.get();
    if (world.activeScene()->name != level || !gm || !gm->player) {
        state.SkipWithError(("level " + level + " did not load with a hero").c_str());
        return;
    }
    gm->player->baseProperties.health = 1e30f;
    engine::Input::Reset();
    engine::Input::SetAxis("Vertical", 1);
    for (int i = 0; i < kWarmUpFrames; ++i) world.Step();
    for (auto _ : state) world.Step();
    engine::Input::Reset();
}

// Each level in its chapter's order.
const bool kRegistered = [] {
    for (const char* level : {"TrainingGround", "RiverCrossing", "StoneGate", "NatSayarShrine", "EscortPath",
                              "HogRidge", "PayitPeak", "SunkenHall", "TwinGates", "LastStand"})
        benchmark::RegisterBenchmark(("BM_StoryLevel/" + std::string(level)).c_str(), BM_StoryLevel,
                                     std::string(level))
            ->Iterations(600)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

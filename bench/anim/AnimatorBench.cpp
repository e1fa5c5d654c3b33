// Cost of the animation phase: a frame of N animators, each playing a looping clip with two
// transform tracks and three events a second, with one behaviour receiving the events.
#include <benchmark/benchmark.h>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

namespace {

using namespace engine;

// Every walker shares one parsed controller and owns a Body and a Sword child, the objects its
// clip's track paths name. The walkers are built dormant, set to walk and woken, then stepped once
// before timing starts, so the timed loop holds nothing but whole world steps.
class StepListener : public Behaviour {
    HALVEX_TYPE(StepListener)
public:
    int steps = 0;
    void Step(std::string) { ++steps; }
    void LoopEnd() { ++steps; }
};
// The clip's events in kWalk name these methods as strings, so a rename has to be made in both
// places.
HALVEX_REGISTER(StepListener, Behaviour) { HALVEX_METHODS(Step, LoopEnd); }

// Walk needs State to be 2, the value set on each animator below. Its first and last keys describe
// the same pose (height 0, and 0 or 360 degrees), so the loop has no jump.
const char* kWalk = R"({
  "parameters": [{"name": "State", "type": "int"}],
  "states": [
    {"name": "Idle", "clip": {"length": 1, "loop": true}},
    {"name": "Walk", "conditions": {"State": 2},
     "clip": {"length": 1, "loop": true,
              "events": [{"time": 0, "function": "Step", "string": "left"},
                         {"time": 0.5, "function": "Step", "string": "right"},
                         {"time": 1, "function": "LoopEnd"}],
              "tracks": [{"path": "Body", "property": "localPosition", "keys": [[0, 0, 0, 0], [0.5, 0, 1, 0], [1, 0, 0, 0]]},
                         {"path": "Body/Sword", "property": "localEulerAngles", "keys": [[0, 0, 0, 0], [1, 0, 360, 0]]}]}}
  ]
})";

void BM_AnimatedFrame(benchmark::State& state) {
    World world;
    auto controller = AnimatorController::Parse(kWalk, "walk.json");
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject* g = world.NewObject("Walker", world.activeScene());
        GameObject* body = world.NewObject("Body", nullptr, g->transform());
        world.NewObject("Sword", nullptr, body->transform());
        world.AddComponentDormant(g, TypeOf<StepListener>());
        auto* a = static_cast<Animator*>(world.AddComponentDormant(g, TypeOf<Animator>()));
        a->controller = controller;
        a->SetInteger("State", 2);
        world.Awaken(g);
    }
    world.Step();
    for (auto _ : state) world.Step();
    // Counts animator frames: 500 iterations with 100 animators give 50,000 items.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AnimatedFrame)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

// Frame-loop cost per behaviour, Instantiate + Destroy of a prefab, and scene loading.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/io/Content.h"

namespace {

using namespace engine;

// Ticker does next to nothing per call, so the figures show the engine's cost rather than the
// behaviour's. Ten thousand of them are driven first by the world's step and then by direct calls,
// with the same counter on both for comparison. The type also sits on the parts of a prefab that
// is copied and destroyed, and in a generated scene loaded from a temporary folder.
class Ticker : public Behaviour {
    HALVEX_TYPE(Ticker)
public:
    int ticks = 0;
    float value = 0;
    Ref<GameObject> target;

protected:
    void Update() override { ++ticks; }
    void FixedUpdate() override { value += 0.5f; }
};
HALVEX_REGISTER(Ticker, Behaviour) { HALVEX_FIELDS(ticks, value, target); }

// Reaches the protected per-frame methods of any behaviour, for the plain-loop baseline.
struct PhaseCaller : Behaviour {
    // Naming the member through PhaseCaller satisfies the protected access check, and the call
    // through the pointer still dispatches virtually, so it lands in Ticker's override.
    static void Fixed(Behaviour* b) { (b->*(&PhaseCaller::FixedUpdate))(); }
    static void Frame(Behaviour* b) { (b->*(&PhaseCaller::Update))(); }
};

constexpr int kBehaviours = 10000;

std::vector<Behaviour*> MakeTickers(World& world) {
    std::vector<Behaviour*> out;
    for (int i = 0; i < kBehaviours; ++i) {
        GameObject* g = world.NewObject("T", world.activeScene());
        out.push_back(g->AddComponent<Ticker>());
        world.Awaken(g);
    }
    // Runs the first frame here, before the callers start timing.
    world.Step();
    return out;
}

// One whole frame of the world: the FixedUpdate and Update of every behaviour plus the loop's
// own bookkeeping.
void BM_FrameWith10kBehaviours(benchmark::State& state) {
    World world;
    MakeTickers(world);
    for (auto _ : state) world.Step();
    // The 2 stands for one FixedUpdate and one Update. Inverting the rate gives seconds per call:
    // 200 iterations are 4,000,000 calls, and 0.02 s for them gives 5e-9, which is 5 ns.
    state.counters["ns_per_call"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBehaviours * 2,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWith10kBehaviours)->Unit(benchmark::kMicrosecond);

// The same objects called through plain virtual calls: the floor to compare against.
void BM_PlainVirtualLoop10k(benchmark::State& state) {
    World world;
    std::vector<Behaviour*> objs = MakeTickers(world);
    for (auto _ : state) {
        for (Behaviour* b : objs) PhaseCaller::Fixed(b);
        for (Behaviour* b : objs) PhaseCaller::Frame(b);
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_call"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBehaviours * 2,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainVirtualLoop10k)->Unit(benchmark::kMicrosecond);

void BM_InstantiateAndDestroy20ObjectPrefab(benchmark::State& state) {
    World world;
    GameObject* root = world.NewTemplate("Prefab");
    Transform* parent = root->transform();
    for (int i = 0; i < 19; ++i) {
        GameObject* c = world.NewTemplate("Part" + std::to_string(i), parent);
        auto* t = static_cast<Ticker*>(world.AddComponentDormant(c, TypeOf<Ticker>()));
        t->target = root;
        // Part0 to Part3 hang under the root, Part4 to Part7 under Part3, and so on to Part16 to
        // Part18 under Part15, five levels down.
        if (i % 4 == 3) parent = c->transform();
    }
    for (auto _ : state) {
        GameObject* copy = Object::Instantiate(root, Vector3{1, 0, 0}, Quaternion::identity());
        Object::Destroy(copy);
        world.Step();
    }
}
BENCHMARK(BM_InstantiateAndDestroy20ObjectPrefab)->Unit(benchmark::kMicrosecond);

void BM_Load1000ObjectScene(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "halvex-bench-scene";
    std::filesystem::create_directories(dir / "scenes");
    {
        // The inner block closes the stream, so the whole file is written out before Content reads
        // it.
        std::ofstream out(dir / "scenes" / "Big.json");
        out << "{\"objects\": [{\"name\": \"Anchor\"}";
        for (int i = 1; i < 1000; ++i)
            out << ",\n{\"name\": \"O" << i << "\", \"position\": [" << i << ", 0, 1], \"rotation\": [0, " << i % 360
                << ", 0], \"components\": [{\"type\": \"Ticker\", \"ticks\": " << i
                << ", \"value\": 0.5, \"target\": {\"ref\": \"Anchor\"}}]}";
        out << "]}";
    }
    Content content(dir.string());
    for (auto _ : state) {
        // A new world per iteration keeps objects from piling up; its construction and destruction
        // are timed too.
        World world;
        content.Install(world);
        world.LoadSceneNow("Big");
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Load1000ObjectScene)->Unit(benchmark::kMillisecond);

}  // namespace

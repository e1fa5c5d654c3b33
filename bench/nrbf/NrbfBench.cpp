// Serialising and deserialising, in memory, a graph shaped like the game's save (about forty
// objects counting strings and arrays). Goal: under 25 us each.
#include <benchmark/benchmark.h>

#include "engine/io/nrbf/NrbfReader.h"
#include "engine/io/nrbf/NrbfWriter.h"
#include "tests/engine/nrbf/SaveLikeGraph.h"

namespace {

using namespace engine::nrbf;

void BM_NrbfWriteSave(benchmark::State& state) {
    Graph graph = test::MakeSaveLikeGraph();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::vector<std::uint8_t> out = Write(graph);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["nodes"] = static_cast<double>(graph.NodeCount());
}
BENCHMARK(BM_NrbfWriteSave)->Unit(benchmark::kMicrosecond);

void BM_NrbfReadSave(benchmark::State& state) {
    std::vector<std::uint8_t> bytes = Write(test::MakeSaveLikeGraph());
    ReadOptions options;
    options.rootType = test::ManagerType("Data");
    for (auto _ : state) {
        Graph graph = Read(bytes, options);
        benchmark::DoNotOptimize(graph.Root());
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_NrbfReadSave)->Unit(benchmark::kMicrosecond);

}  // namespace

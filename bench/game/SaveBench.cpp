// What a save costs the main thread, as the game saves in a window: DataManager.SaveData on the
// fresh save of the shipped data (its chapters and levels, about 3 KB), which binds the data to
// the save file's object graph, writes the binary stream and hands the bytes to the background
// writer. The writer is always busy here (a save every iteration), so the disk is never waited
// for; bench_platform times the disk write and the handing over alone.
#include <benchmark/benchmark.h>

#include "ShippedBoot.h"
#include "engine/io/SaveGraph.h"
#include "engine/platform/FileWriter.h"

namespace {

void BM_GameSaveOnTheMainThread(benchmark::State& state) {
    bench::ShippedBoot boot;
    auto& files = boot.world.GetService<engine::FileWriterService>();
    files.writer.waitForWrites = false;
    for (auto _ : state) {
        boot.dm().SaveData(true);
        files.writer.Poll();
    }
    files.writer.Flush();
    state.counters["bytes"] = static_cast<double>(engine::SaveRecord(*boot.dm().data).size());
}
BENCHMARK(BM_GameSaveOnTheMainThread)->Unit(benchmark::kMicrosecond);

}  // namespace

// The cost of a durable save: a ~2 KB file written through WriteFileAtomic (temporary file, fsync,
// rename, folder fsync), the way the preferences are written, against handing ready bytes to the
// background writer, the way the save file is written in a window. Making those bytes is the
// larger part of what a save costs the main thread: bench_game_save times the whole of it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/FileWriter.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Storage.h"

namespace {

std::filesystem::path ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "halvex-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

void BM_WriteFileAtomic2KB(benchmark::State& state) {
    std::filesystem::path dir = ScratchFolder();
    std::string bytes(2048, 's');
    for (auto _ : state) {
        engine::FileStatus status = engine::Storage::WriteFileAtomic(dir / "save.dat", bytes);
        if (!status) {
            state.SkipWithError(status.error().c_str());
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WriteFileAtomic2KB)->Unit(benchmark::kMicrosecond);

// A save every frame, well past what play asks: the writer always has one waiting, which the
// next save replaces, so this is the copy and the queue alone, not the making of the bytes.
void BM_SaveHandedToTheWriter2KB(benchmark::State& state) {
    std::filesystem::path dir = ScratchFolder();
    const std::string bytes(2048, 's');
    {
        engine::FileWriter writer;
        writer.waitForWrites = false;
        for (auto _ : state) {
            writer.Write(dir / "save.dat", bytes);
            writer.Poll();
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveHandedToTheWriter2KB)->Unit(benchmark::kMicrosecond);

void BM_PreferencesSave(benchmark::State& state) {
    std::filesystem::path dir = ScratchFolder();
    engine::Preferences prefs(dir / "preferences.txt");
    prefs.SetInt("index", 3);
    prefs.SetString("date", "3/1/2026");
    for (auto _ : state) {
        if (!prefs.Save()) {
            state.SkipWithError("save failed");
            break;
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PreferencesSave)->Unit(benchmark::kMicrosecond);

}  // namespace

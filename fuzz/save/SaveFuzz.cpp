// libFuzzer target for the game's own binding of a save: any stream either binds into the save
// data or is refused with an NrbfError, within the run's memory limit (scripts/fuzz sets one), so
// that a small file can never make the game bind gigabytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/io/SaveGraph.h"
#include "engine/io/nrbf/NrbfError.h"
#include "game/managers/DataManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > engine::kMaxSaveBytes) return 0;  // the game never reads such a file
    Halvex::v1::Managers::DataManager::Data save;
    try {
        engine::LoadRecord(std::span(data, size), save);
    } catch (const engine::nrbf::NrbfError&) {}
    return 0;
}

// Memory figures in the browser: the wasm heap is the process's memory; the machine's is not
// told to a page.
#include "engine/platform/Memory.h"

#include <emscripten/heap.h>
#include <malloc.h>

namespace engine::Memory {

std::uint64_t ProcessResidentBytes() { return emscripten_get_heap_size(); }

std::uint64_t SystemTotalBytes() { return 0; }

HeapFigures Heap() {
    struct mallinfo info = mallinfo();
    HeapFigures figures;
    figures.allocated = static_cast<std::uint64_t>(info.uordblks + info.hblkhd);
    figures.reserved = static_cast<std::uint64_t>(info.arena + info.hblkhd);
    figures.unusedReserved = static_cast<std::uint64_t>(info.fordblks);
    return figures;
}

}  // namespace engine::Memory

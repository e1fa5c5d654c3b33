/*
 * Reads process and machine figures from Linux's /proc and sysconf, and heap figures from glibc's
 * mallinfo2.
 */
#include "engine/platform/Memory.h"

#include <fstream>
#include <string>

#include <malloc.h>
#include <unistd.h>

namespace engine::Memory {

std::uint64_t ProcessResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t sizePages = 0;
    std::uint64_t residentPages = 0;
    // The first two fields of statm count pages: 2500 resident pages of 4096 bytes give 10240000.
    if (!(statm >> sizePages >> residentPages)) return 0;
    long pageSize = sysconf(_SC_PAGESIZE);
    return pageSize > 0 ? residentPages * static_cast<std::uint64_t>(pageSize) : 0;
}

std::uint64_t SystemTotalBytes() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::uint64_t kib = 0;
    std::string unit;
    while (meminfo >> key >> kib >> unit) {
        // The kernel's "kB" means 1024 bytes. If the key is not found, the page counts below serve
        // instead.
        if (key == "MemTotal:") return kib * 1024;
    }
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize) : 0;
}

HeapFigures Heap() {
    struct mallinfo2 info = mallinfo2();
    HeapFigures figures;
    // Large blocks mapped on their own (hblkhd) lie outside the arena, so they are added to both
    // sums.
    figures.allocated = info.uordblks + info.hblkhd;
    figures.reserved = info.arena + info.hblkhd;
    figures.unusedReserved = info.fordblks;
    return figures;
}

}  // namespace engine::Memory

#pragma once
// Memory figures for the diagnostics readout, in bytes. A figure the system does not provide is 0.
#include <cstdint>

namespace engine::Memory {

// The process's resident set (pages in RAM).
std::uint64_t ProcessResidentBytes();
// Physical memory of the machine.
std::uint64_t SystemTotalBytes();

// The C heap as glibc's allocator sees it: bytes handed out, bytes taken from the system, and the
// part of those that is free for reuse (reserved = allocated + unusedReserved). Under a replaced
// allocator (a sanitizer's, for one) the figures are whatever it reports, often 0.
struct HeapFigures {
    std::uint64_t allocated = 0;
    std::uint64_t reserved = 0;
    std::uint64_t unusedReserved = 0;
};
HeapFigures Heap();

}  // namespace engine::Memory

/*
 * Checks the process, system and heap memory figures against lower bounds and against each other,
 * since exact values differ between machines and runs.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/Memory.h"

namespace engine::test {
namespace {

TEST(Memory, FiguresComeFromTheSystemAndAddUp) {
    std::uint64_t resident = Memory::ProcessResidentBytes();
    std::uint64_t total = Memory::SystemTotalBytes();
    EXPECT_GT(resident, 1u << 20);
    EXPECT_GT(total, resident);
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator replaces the one these figures come from";
#endif

    Memory::HeapFigures before = Memory::Heap();
    // 64 << 20 is 67,108,864 bytes. The block stays alive past the second reading, which therefore
    // has to include it.
    auto block = std::make_unique<char[]>(64 << 20);
    Memory::HeapFigures during = Memory::Heap();
    EXPECT_GE(during.allocated, before.allocated + (64u << 20));
    EXPECT_EQ(during.reserved, during.allocated + during.unusedReserved);
}

}  // namespace
}  // namespace engine::test

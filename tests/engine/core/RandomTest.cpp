/*
 * Checks the bounds of random ranges and that a seed repeats its sequence.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"

namespace engine {
namespace {

TEST(Random, IntRangeIsHalfOpenAndFloatRangeIsClosed) {
    // A fixed seed makes the draws repeatable, so whether both ends turn up can't vary between
    // runs.
    Random::InitState(7);
    bool sawMin = false, sawMax = false;
    for (int i = 0; i < 10000; ++i) {
        int v = Random::Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        sawMin |= v == 3;
        // The upper bound 7 is excluded, which makes 6 the largest integer possible.
        sawMax |= v == 6;
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMin && sawMax);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed integer range gives its first argument.
    EXPECT_EQ(Random::Range(5, 2), 5);
}

TEST(Random, SameSeedGivesSameSequence) {
    Random::InitState(42);
    std::vector<int> a, b;
    for (int i = 0; i < 20; ++i) a.push_back(Random::Range(0, 1000));
    Random::InitState(42);
    for (int i = 0; i < 20; ++i) b.push_back(Random::Range(0, 1000));
    EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace engine

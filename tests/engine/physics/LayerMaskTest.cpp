/*
 * Checks the mapping between layer names and numbers, the bit masks built from names, and which
 * renames are refused. The steps depend on each other, since later checks use names set earlier.
 */
#include <gtest/gtest.h>

#include "engine/physics/LayerMask.h"

namespace engine::test {
namespace {

TEST(LayerMask, NamesLayersAndBuildsMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Nowhere"), -1);
    EXPECT_TRUE(LayerMask::SetLayerName(8, "Player"));
    EXPECT_TRUE(LayerMask::SetLayerName(10, "Terrain"));
    EXPECT_EQ(LayerMask::NameToLayer("Terrain"), 10);
    EXPECT_EQ(LayerMask::LayerToName(8), "Player");
    // An unknown name adds no bit, so the result is 256 + 1024 = 1280.
    EXPECT_EQ(LayerMask::GetMask("Player", "Terrain", "Nowhere"), (1 << 8) | (1 << 10));
    EXPECT_EQ(LayerMask::GetMask("Water"), 1 << 4);

    EXPECT_FALSE(LayerMask::SetLayerName(2, "Mine")) << "built-in";
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Mine")) << "out of range";
    EXPECT_FALSE(LayerMask::SetLayerName(9, "Player")) << "taken by another layer";
    EXPECT_TRUE(LayerMask::SetLayerName(31, "Top"));
    // Bit 31 is the sign bit, so the shift is done unsigned and the int mask comes out negative.
    EXPECT_EQ(LayerMask::GetMask("Top"), static_cast<int>(1u << 31));
    EXPECT_TRUE(LayerMask::SetLayerName(31, ""));
    EXPECT_EQ(LayerMask::NameToLayer("Top"), -1);
}

}  // namespace
}  // namespace engine::test

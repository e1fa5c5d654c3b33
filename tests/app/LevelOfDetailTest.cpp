#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "app/render/LevelOfDetail.h"

namespace Halvex::App {
namespace {

TEST(LevelOfDetail, CoarserLevelsOnlyBelowTheirPixelSizes) {
    const struct {
        float pixels;
        int level;
    } cases[] = {
        {1e9f, 0},
        {kCoarserBelow[0], 0},
        {kCoarserBelow[0] - 0.01f, 1},
        {kCoarserBelow[1], 1},
        {kCoarserBelow[1] - 0.01f, 2},
        {0, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(DetailLevel(c.pixels), c.level) << c.pixels;
}

// A 1-unit sphere seen by a camera at the origin looking down -z (GL's way) on a 720-pixel target.
TEST(LevelOfDetail, ScreenSizeFollowsDistanceFieldOfViewAndTarget) {
    const glm::mat4 projection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.1f, 500.0f);
    const DetailView view(projection, projection, 720);
    auto at = [](float x, float z) { return Sphere{{x, 0, z}, 0.5f}; };
    // One unit at distance d spans 720 / (2 tan 30°) / d pixels.
    const float atTen = 720 / (2 * std::tan(glm::radians(30.0f))) / 10;
    EXPECT_NEAR(view.Pixels(at(0, -10)), atTen, 0.01f);
    EXPECT_NEAR(view.Pixels(at(0, -20)), atTen / 2, 0.01f);
    // Off to the side at the same depth: the same size (no smaller as it leaves the middle).
    EXPECT_NEAR(view.Pixels(at(5, -10)), atTen, 0.01f);
    EXPECT_NEAR(DetailView(projection, projection, 360).Pixels(at(0, -10)), atTen / 2, 0.01f);
    // Around or behind the eye: as big as it gets, so the finest level (also for its shadow).
    EXPECT_EQ(view.Level(at(0, -0.2f)), 0);
    EXPECT_EQ(view.Level(at(0, 30)), 0);
    EXPECT_EQ(view.Level(at(0, -200)), kDetailLevels - 1);

    // The camera moved and turned: depth is along its own axis.
    const glm::mat4 moved = glm::lookAt(glm::vec3(100, 5, 0), glm::vec3(100, 5, 10), glm::vec3(0, 1, 0));
    EXPECT_NEAR(DetailView(projection * moved, projection, 720).Pixels(at(100, 20)), atTen / 2, 0.01f);

    // Orthographic: the size does not change with distance.
    const glm::mat4 ortho = glm::ortho(-8.0f, 8.0f, -4.5f, 4.5f, 0.1f, 500.0f);
    const DetailView flat(ortho, ortho, 720);
    EXPECT_NEAR(flat.Pixels(at(0, -10)), 720 / 9.0f, 0.01f);
    EXPECT_NEAR(flat.Pixels(at(0, -300)), 720 / 9.0f, 0.01f);
}

}  // namespace
}  // namespace Halvex::App

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "app/render/LevelOfDetail.h"

namespace Halvex::App {
namespace {

TEST(LevelOfDetail, CoarserLevelsOnlyWhereAUnitSpansFewPixelsAndAsStrongAsAsked) {
    const float first = kCoarserBelow[0], second = kCoarserBelow[1];
    const struct {
        float pixels, strength;
        int level;
    } cases[] = {
        {1e9f, 1, 0},
        {first, 1, 0},
        {first - 0.01f, 1, 1},
        {second, 1, 1},
        {second - 0.01f, 1, 2},
        {0, 1, 2},
        // Weaker: only what is smaller still; at 0 everything as modelled.
        {first / 2, 0.5f, 0},
        {first / 2 - 0.01f, 0.5f, 1},
        {second / 2 - 0.01f, 0.5f, 2},
        {0, 0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(DetailLevel(c.pixels, c.strength), c.level) << c.pixels << " " << c.strength;
}

// Parts with 100, 50 and 10 triangles at their three levels, at the given sizes.
std::vector<DetailPart> Crowd(std::initializer_list<float> pixels) {
    std::vector<DetailPart> parts;
    for (float p : pixels) parts.push_back({p, {100, 50, 10}});
    return parts;
}

TEST(LevelOfDetail, TheLeastStrengthThatFitsTheBudget) {
    const float first = kCoarserBelow[0], second = kCoarserBelow[1];
    // Within the budget: all as modelled, however small.
    EXPECT_EQ(DetailStrength(Crowd({1, 1, 1}), 300), 0);
    EXPECT_EQ(DetailStrength({}, 0), 0);
    // Over it: the smallest part goes coarser first, the large one never.
    const std::vector<DetailPart> crowd = Crowd({1e9f, first * 0.9f, second * 0.2f});
    const float some = DetailStrength(crowd, 250);
    EXPECT_GT(some, 0);
    EXPECT_LE(some, 0.25f);
    EXPECT_EQ(DetailLevel(crowd[0].pixels, some), 0);
    EXPECT_EQ(DetailLevel(crowd[1].pixels, some), 0);
    EXPECT_GE(DetailLevel(crowd[2].pixels, some), 1);
    // Under the fewest triangles the sizes allow (100 + 50 + 10): full strength.
    EXPECT_EQ(DetailStrength(crowd, 159), 1);
    EXPECT_EQ(DetailStrength(crowd, 10), 1);
    // Otherwise no more strength than needed: one step less would not fit.
    for (int budget : {290, 250, 200, 170, 160}) {
        const float s = DetailStrength(crowd, budget);
        long total = 0, weaker = 0;
        for (const DetailPart& p : crowd) {
            total += p.triangles[static_cast<size_t>(DetailLevel(p.pixels, s))];
            weaker += p.triangles[static_cast<size_t>(DetailLevel(p.pixels, s - 1.0f / 16))];
        }
        EXPECT_LE(total, budget) << budget;
        EXPECT_GT(weaker, budget) << budget;
    }
}

// A camera at the origin looking down -z (GL's way) on a 720-pixel target.
TEST(LevelOfDetail, PixelsPerUnitFollowDepthFieldOfViewAndTarget) {
    const glm::mat4 projection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.1f, 500.0f);
    const DetailView view(projection, projection, 720);
    auto at = [](float x, float z) { return Sphere{{x, 0, z}, 0.5f}; };
    // One unit at distance d spans 720 / (2 tan 30°) / d pixels.
    const float atTen = 720 / (2 * std::tan(glm::radians(30.0f))) / 10;
    EXPECT_NEAR(view.Pixels(at(0, -10)), atTen, 0.01f);
    EXPECT_NEAR(view.Pixels(at(0, -20)), atTen / 2, 0.01f);
    // Off to the side at the same depth: the same (a figure's parts change together).
    EXPECT_NEAR(view.Pixels(at(5, -10)), atTen, 0.01f);
    EXPECT_NEAR(DetailView(projection, projection, 360).Pixels(at(0, -10)), atTen / 2, 0.01f);
    // Around or behind the eye: as large as it gets, so the finest level (also for its shadow).
    EXPECT_EQ(DetailLevel(view.Pixels(at(0, -0.2f)), 1), 0);
    EXPECT_EQ(DetailLevel(view.Pixels(at(0, 30)), 1), 0);
    EXPECT_EQ(DetailLevel(view.Pixels(at(0, -200)), 1), kDetailLevels - 1);

    // The camera moved and turned: depth is along its own axis.
    const glm::mat4 moved = glm::lookAt(glm::vec3(100, 5, 0), glm::vec3(100, 5, 10), glm::vec3(0, 1, 0));
    EXPECT_NEAR(DetailView(projection * moved, projection, 720).Pixels(at(100, 20)), atTen / 2, 0.01f);

    // Orthographic: the same at every distance.
    const glm::mat4 ortho = glm::ortho(-8.0f, 8.0f, -4.5f, 4.5f, 0.1f, 500.0f);
    const DetailView flat(ortho, ortho, 720);
    EXPECT_NEAR(flat.Pixels(at(0, -10)), 720 / 9.0f, 0.01f);
    EXPECT_NEAR(flat.Pixels(at(0, -300)), 720 / 9.0f, 0.01f);
}

}  // namespace
}  // namespace Halvex::App

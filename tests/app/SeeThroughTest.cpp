/*
 * Checks the two halves of showing the hero through what stands before him: Blocks, which decides
 * whether a placed box is in the way, and SeeThrough, which turns that answer into an opacity over
 * time. Blocks is tried on one fixed sight line with a unit box that Placed moves, turns and
 * scales. SeeThrough is driven frame by frame: Fade with the object's address as its key, then
 * EndFrame to close the frame.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "app/render/SeeThrough.h"

namespace Halvex::App {
namespace {

// A camera 10 units behind and 5 above a hero at the origin, looking at his middle.
const Sightline kSight{{0, 6, -10}, {0, 1, 0}, 0.45f};
const glm::vec3 kLo(-0.5f), kHi(0.5f);  // a unit box

// A point is scaled first, then turned, then moved, so the scale runs along the box's own axes and
// not the world's.
glm::mat4 Placed(glm::vec3 at, glm::vec3 scale = glm::vec3(1), float yawDegrees = 0) {
    glm::mat4 m = glm::translate(glm::mat4(1), at);
    m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0, 1, 0));
    return glm::scale(m, scale);
}

TEST(SeeThrough, WhatCrossesTheSightLineBlocksIt) {
    // At z = -5 the line is 3.5 high, so the first rock is centred on it. Half a box, 0.5, plus
    // the sight's 0.45 reaches 0.95 sideways: 0.9 blocks and 1.1 does not.
    const struct {
        const char* what;
        glm::mat4 world;
        bool blocks;
    } cases[] = {
        {"a rock halfway", Placed({0, 3.5f, -5}), true},
        {"a rock beside the line, nearer than the hero's width", Placed({0.9f, 3.5f, -5}), true},
        {"a rock beside the line, farther", Placed({1.1f, 3.5f, -5}), false},
        {"a rock behind the hero", Placed({0, 0, 3}), false},
        {"a wall the hero stands against", Placed({0, 2, 0.55f}, {12, 4, 0.3f}), false},
        {"a rock behind the camera", Placed({0, 7, -13}), false},
        {"a bush the hero stands in", Placed({0, 1, 0}, glm::vec3(3)), true},
        // Long and thin: how it is turned and scaled decides.
        {"a wall across the line", Placed({0, 2, -3}, {12, 4, 0.3f}), true},
        {"the same wall along the line, to the side", Placed({3, 2, -3}, {12, 4, 0.3f}, 90), false},
        {"the same wall along the line, on it", Placed({0, 2, -3}, {12, 4, 0.3f}, 90), true},
        {"a low wall under the line", Placed({0, 0.5f, -3}, {12, 1, 0.3f}), false},
        {"a box flattened to nothing", Placed({0, 3.5f, -5}, {1, 0, 1}), false},
    };
    for (const auto& c : cases) EXPECT_EQ(Blocks(kSight, c.world, kLo, kHi), c.blocks) << c.what;
}

TEST(SeeThrough, FadesWhileBlockingAndBackOnceClear) {
    SeeThrough fades;
    const int rock = 0;
    const float dt = kSeeThroughSeconds / 4;
    EXPECT_EQ(fades.Fade(&rock, false, dt), 1);
    float alpha = 1;
    for (int frame = 0; frame < 4; ++frame) {
        const float next = fades.Fade(&rock, true, dt);
        EXPECT_LT(next, alpha);
        alpha = next;
        fades.EndFrame();
    }
    EXPECT_NEAR(alpha, kSeeThroughAlpha, 1e-5f);
    EXPECT_NEAR(fades.Fade(&rock, true, dt), kSeeThroughAlpha, 1e-5f) << "held while it blocks";
    fades.EndFrame();
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_LT(fades.Fade(&rock, false, dt), 1);
        fades.EndFrame();
    }
    EXPECT_NEAR(fades.Fade(&rock, false, dt), 1, 1e-5f) << "whole again after as long as it took to fade";
}

TEST(SeeThrough, WhatWasNotDrawnStartsAgainWhole) {
    SeeThrough fades;
    const int rock = 0;
    for (int frame = 0; frame < 8; ++frame) {
        fades.Fade(&rock, true, kSeeThroughSeconds / 4);
        fades.EndFrame();
    }
    fades.EndFrame();  // a frame without it: out of view, or gone
    // A step of 0 seconds adds no fading, so a fade kept from before would show here.
    EXPECT_GT(fades.Fade(&rock, true, 0), 0.99f);
}

}  // namespace
}  // namespace Halvex::App

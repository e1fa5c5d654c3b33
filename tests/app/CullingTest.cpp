#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "app/render/Culling.h"

namespace Halvex::App {
namespace {

// A placed sphere must hold every placed vertex, or the renderer would drop something that shows.
TEST(Culling, PlacedBoundsHoldEveryVertexUnderRotationScaleAndShear) {
    const glm::mat4 rotate = glm::rotate(glm::mat4(1), 0.7f, glm::normalize(glm::vec3(1, 2, 3)));
    const glm::mat4 squash = glm::scale(glm::mat4(1), glm::vec3(3, 0.2f, 1));
    const struct {
        const char* name;
        glm::mat4 world;
    } cases[] = {
        {"moved", glm::translate(glm::mat4(1), glm::vec3(5, -2, 9))},
        {"rotated and scaled", rotate * glm::scale(glm::mat4(1), glm::vec3(2, 0.5f, 4))},
        // A rotated child of a non-uniformly scaled parent: its axes are no longer at right angles.
        {"sheared", squash * rotate},
        {"mirrored", glm::scale(glm::mat4(1), glm::vec3(-1, 2, 1))},
    };
    for (engine::PrimitiveMesh kind : {engine::PrimitiveMesh::Box, engine::PrimitiveMesh::Capsule,
                                       engine::PrimitiveMesh::Plane, engine::PrimitiveMesh::Cone}) {
        const MeshData mesh = BuildPrimitive(kind);
        const Sphere local = BoundsOf(mesh);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const Sphere placed = Transformed(local, c.world);
            for (const MeshVertex& v : mesh.vertices) {
                const glm::vec3 p = c.world * glm::vec4(v.px, v.py, v.pz, 1);
                ASSERT_LE(glm::distance(p, placed.centre), placed.radius * 1.0001f + 1e-5f);
            }
        }
    }
    // Bounds are centred on the shape, not on its local origin.
    const Sphere cone = BoundsOf(BuildPrimitive(engine::PrimitiveMesh::Cone));
    EXPECT_NEAR(cone.centre.y, 0, 1e-5f);
    EXPECT_NEAR(cone.radius, std::sqrt(0.5f), 1e-3f);
}

TEST(Culling, ViewVolumesKeepWhatTouchesThemAndDropWhatLiesOutside) {
    // A camera at the origin looking down -z, 90 degrees wide and high, from 1 to 50; and a light's
    // box 10 wide around (0, 0, -20).
    const glm::mat4 camera = glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 50.0f);
    const glm::mat4 box = glm::ortho(-5.0f, 5.0f, -5.0f, 5.0f, 10.0f, 30.0f);
    // The part of the camera's view over the screen's upper right quarter.
    const glm::mat4 corner = ScreenRect({0, 0}, {1, 1}) * camera;
    const struct {
        const char* name;
        const glm::mat4* volume;
        Sphere sphere;
        bool touches;
    } cases[] = {
        {"ahead", &camera, {{0, 0, -10}, 1}, true},
        {"behind the eye", &camera, {{0, 0, 3}, 1}, false},
        {"behind, reaching past the near plane", &camera, {{0, 0, 0.5f}, 2}, true},
        {"past the far plane", &camera, {{0, 0, -52}, 1}, false},
        {"just reaching back from past the far plane", &camera, {{0, 0, -50.9f}, 1}, true},
        {"left of the view", &camera, {{-12, 0, -10}, 1}, false},
        {"across the left edge", &camera, {{-10.5f, 0, -10}, 1}, true},
        {"above the view", &camera, {{0, 12, -10}, 1}, false},
        {"big enough to hold the eye", &camera, {{0, 0, 20}, 25}, true},
        {"inside the box", &box, {{4, -4, -20}, 0.5f}, true},
        {"beside the box", &box, {{6, 0, -20}, 0.5f}, false},
        {"over the box's side", &box, {{5.4f, 0, -20}, 0.5f}, true},
        {"in front of the box", &box, {{0, 0, -9}, 0.5f}, false},
        {"beyond the box", &box, {{0, 0, -31}, 0.5f}, false},
        {"over the screen's corner", &corner, {{5, 5, -10}, 1}, true},
        {"in view but under the corner", &corner, {{5, -5, -10}, 1}, false},
        {"in view, left of the corner", &corner, {{-5, 5, -10}, 1}, false},
        {"across the corner's edge", &corner, {{-0.5f, 5, -10}, 1}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ViewVolume(*c.volume).Touches(c.sphere), c.touches);
    }
}

}  // namespace
}  // namespace Halvex::App

#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

namespace engine::test {
namespace {

TEST(Rigidbody, DynamicBodyFallsOntoTheGroundAndStopsKinematicOneStays) {
    World w;
    LiveBox(w, {"Ground", {0, -0.5f, 0}, {10, 1, 10}});
    GameObject* crate = LiveBox(w, {"Crate", {0, 3, 0}});
    auto* body = crate->AddComponent<Rigidbody>();
    GameObject* held = LiveBox(w, {"Held", {3, 3, 0}});
    held->AddComponent<Rigidbody>()->isKinematic = true;
    for (int i = 0; i < 90; ++i) w.Step();
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.01f);
    EXPECT_NEAR(body->velocity.y, 0, 1e-4);
    EXPECT_EQ(held->transform()->position().y, 3.0f) << "kinematic bodies stay where code puts them";
}

}  // namespace
}  // namespace engine::test

// Taps on objects: the first collider on the ray, through the physics raycast, and pointer
// presses turned into rays by the provider.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/Picking.h"
#include "engine/physics/Collider.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace engine::test {
namespace {

class PickingTest : public ::testing::Test {
protected:
    World world;
};

TEST_F(PickingTest, TapsReachTheFirstColliderOnTheRayIncludingTriggers) {
    GameObject* shop = LiveRecordedBox(world, {"Shop", {0, 0, 5}});
    GameObject* sign = LiveRecordedBox(world, {"Sign", {3, 0, 5}, Vector3::one(), true});
    EXPECT_EQ(Picking::TapAt(Ray{{0, 0, 0}, {0, 0, 1}}), shop->GetComponent<BoxCollider>());
    EXPECT_EQ(Picking::TapAt(Ray{{3, 0, 0}, {0, 0, 1}}), sign->GetComponent<BoxCollider>());
    EXPECT_EQ(Picking::TapAt(Ray{{9, 0, 0}, {0, 0, 1}}), nullptr);
    EXPECT_EQ(shop->GetComponent<TriggerRecorder>()->mouseDowns, 1);
    EXPECT_EQ(sign->GetComponent<TriggerRecorder>()->mouseDowns, 1);
}

TEST_F(PickingTest, PointerPressTapsThroughTheRayProvider) {
    GameObject* shop = LiveRecordedBox(world, {"Shop", {2, 3, 5}});
    // A camera looking down +z: one pixel per world unit.
    Picking::SetPointerRayProvider([](Vector2 screen, Ray& ray) {
        ray = Ray{{screen.x, screen.y, 0}, Vector3::forward()};
        return true;
    });
    Input::Reset();
    Input::SetPointer({2, 3});
    Input::SetPointerButton(true);
    world.Step();
    world.Step();  // held, not pressed again
    EXPECT_EQ(shop->GetComponent<TriggerRecorder>()->mouseDowns, 1);
    Input::SetPointerButton(false);
    world.Step();
    Input::SetPointer({7, 3});
    Input::SetPointerButton(true);
    world.Step();
    EXPECT_EQ(shop->GetComponent<TriggerRecorder>()->mouseDowns, 1) << "missed";
    Input::Reset();
}

}  // namespace
}  // namespace engine::test

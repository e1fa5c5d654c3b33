/*
 * Checks two small time-driven components, a switch-off timer and a rotator, in a bare engine
 * world stepped at 60 frames per second. Each component is added dormant, configured and only then
 * awakened, so it starts with the values under test.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/utilities/DisableByTimer.h"
#include "game/utilities/Rotator.h"
#include "tests/game/managers/ManagersTestSupport.h"

namespace Halvex::v1::test {
namespace {

TEST(DisableByTimer, SwitchesOffAfterItsDurationAndEachActivationSchedulesAnew) {
    engine::World world;
    engine::GameObject* g = world.NewObject("Flash", world.activeScene());
    auto* timer = world.AddComponentDormant<Utilities::DisableByTimer>(g);
    timer->duration = 0.5f;
    world.Awaken(g);
    Managers::test::StepFrames(world, 29);
    EXPECT_TRUE(g->activeSelf());
    Managers::test::StepFrames(world, 1);
    EXPECT_FALSE(g->activeSelf());
    // Reactivation must give the full 30 frames again, not a leftover of the first countdown.
    g->SetActive(true);
    Managers::test::StepFrames(world, 29);
    EXPECT_TRUE(g->activeSelf());
    Managers::test::StepFrames(world, 1);
    EXPECT_FALSE(g->activeSelf());
}

TEST(Rotator, TurnsAboutItsOwnZAxis) {
    engine::World world;
    engine::GameObject* g = world.NewObject("Wheel", world.activeScene());
    // Without this quarter turn the object's own z axis would coincide with the world's, and the
    // test could not tell them apart.
    g->transform()->SetEulerAngles({0, 90, 0});
    world.AddComponentDormant<Rotator>(g)->speed = 60;
    world.Awaken(g);
    Managers::test::StepFrames(world, 30);
    engine::Vector3 e = g->transform()->eulerAngles();
    EXPECT_NEAR(e.y, 90, 1e-3);
    // 60 degrees per second over 30 frames, half a second, gives 30 degrees; the tolerance allows
    // for error summed over the steps.
    EXPECT_NEAR(e.z, 30, 0.1);
}

}  // namespace
}  // namespace Halvex::v1::test

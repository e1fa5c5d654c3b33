/*
 * Checks how two follow cameras hold their distance to a target. CameraLook turns its offset with
 * the target's yaw and eases toward it, so its tests run many steps and compare with a tolerance.
 * It can also lend the view to another transform for a time, hiding the HUD meanwhile, and turn
 * the target toward a reference heading. SmothFollow keeps its offset in world space and arrives
 * in a single step. Both take the offset from where the objects stand at the start, so positions
 * are set before the objects are awakened.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/cameras/CameraLook.h"
#include "game/cameras/SmothFollow.h"
#include "game/managers/UIManager.h"

namespace Halvex::v1::test {
namespace {

using Cameras::CameraLook;
using Cameras::SmothFollow;

// A follow camera 5 behind and 3 above a target, with a UI manager whose HUD it hides.
struct Rig {
    Rig() {
        engine::GameObject* uiObject = world.NewObject("UI", world.activeScene());
        ui = world.AddComponentDormant<Managers::UIManager>(uiObject);
        hud = world.NewObject("HUD", world.activeScene(), uiObject->transform());
        ui->gameUI.UI = hud;
        target = world.NewObject("Target", world.activeScene());
        shot = world.NewObject("Shot", world.activeScene());
        shot->transform()->SetPosition({50, 0, 50});
        cameraObject = world.NewObject("Camera", world.activeScene());
        // With the target at the origin, this position is itself the offset the camera will keep.
        cameraObject->transform()->SetPosition({0, 3, -5});
        look = world.AddComponentDormant<CameraLook>(cameraObject);
        look->target = target->transform();
        look->smooth = 3;
        for (engine::GameObject* g : {uiObject, target, shot, cameraObject}) world.Awaken(g);
        world.Step();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step();
    }
    engine::World world;
    Managers::UIManager* ui;
    engine::GameObject* hud;
    engine::GameObject* target;
    engine::GameObject* shot;
    engine::GameObject* cameraObject;
    CameraLook* look;
};

TEST(CameraLook, KeepsItsOffsetTurnedWithTheTargetsYaw) {
    Rig r;
    r.target->transform()->SetPositionAndRotation({10, 0, 0}, engine::Quaternion::Euler(0, 90, 0));
    // A yaw of 90 turns the offset (0, 3, -5) into (-5, 3, 0); added to the target at (10, 0, 0)
    // it gives (5, 3, 0). The 600 steps are there to let the easing settle.
    r.Steps(600);
    engine::Vector3 at = r.cameraObject->transform()->position();
    EXPECT_NEAR(at.x, 5, 1e-2);
    EXPECT_NEAR(at.y, 3, 1e-2);
    EXPECT_NEAR(at.z, 0, 1e-2);
    EXPECT_NEAR(r.cameraObject->transform()->eulerAngles().y, 90, 1e-2);
}

TEST(CameraLook, AFiveSecondShotHidesTheHudFor55sAndLeavesSmoothAt5) {
    Rig r;
    r.look->StartCameraView(r.shot->transform(), 5);
    EXPECT_FALSE(r.hud->activeSelf());
    EXPECT_FLOAT_EQ(r.look->smooth, 100);
    EXPECT_EQ(r.look->target.get(), r.shot->transform());
    // Step 299 is just before 5 s and step 300 on it. The target comes back first, and the HUD
    // follows 30 steps later.
    r.Steps(299);
    EXPECT_EQ(r.look->target.get(), r.shot->transform());
    r.Steps(1);  // 5 s
    EXPECT_EQ(r.look->target.get(), r.target->transform());
    EXPECT_FLOAT_EQ(r.look->smooth, 10);
    EXPECT_FALSE(r.hud->activeSelf());
    r.Steps(29);
    EXPECT_FALSE(r.hud->activeSelf());
    r.Steps(1);  // 5.5 s
    EXPECT_TRUE(r.hud->activeSelf());
    // smooth goes 100, 10, 5 and ends at 5, not at the 3 set in the rig.
    EXPECT_FLOAT_EQ(r.look->smooth, 5);
}

TEST(CameraLook, HeadingTurnContinuesUntilTheTargetMatchesTheReference) {
    Rig r;
    engine::GameObject* ref = engine::GameObject::Create("Ref");
    ref->transform()->SetEulerAngles({0, 120, 0});
    r.look->RotateView(ref->transform());
    r.Steps(60);
    EXPECT_GT(r.target->transform()->eulerAngles().y, 10);
    EXPECT_FALSE(r.target->transform()->rotation() == ref->transform()->rotation());
    int steps = 0;
    // The limit of 6000 steps, 100 s, turns a heading that never matches into a failed check
    // instead of an endless loop.
    while (!(r.target->transform()->rotation() == ref->transform()->rotation()) && steps < 6000) {
        r.Steps(1);
        ++steps;
    }
    EXPECT_LT(steps, 6000);
    // Gives the turn one step to notice the match and stop before the target is moved away.
    r.Steps(1);
    // Ended: turning the target away is no longer undone.
    r.target->transform()->SetEulerAngles({0, 0, 0});
    r.Steps(30);
    EXPECT_NEAR(r.target->transform()->eulerAngles().y, 0, 1e-3);
}

TEST(SmothFollow, KeepsTheWorldOffsetWhenTheTargetTurns) {
    engine::World world;
    engine::GameObject* target = world.NewObject("Target", world.activeScene());
    engine::GameObject* lookAt = world.NewObject("LookAt", world.activeScene());
    engine::GameObject* follower = world.NewObject("Follower", world.activeScene());
    follower->transform()->SetPosition({2, 4, -6});
    auto* f = world.AddComponentDormant<SmothFollow>(follower);
    f->target = target->transform();
    // The view is aimed at tar, not at the followed target. It stays at the origin, so from (12,
    // 4, -6) the camera must face along (-12, -4, 6).
    f->tar = lookAt->transform();
    for (engine::GameObject* g : {target, lookAt, follower}) world.Awaken(g);
    world.Step();
    target->transform()->SetPositionAndRotation({10, 0, 0}, engine::Quaternion::Euler(0, 135, 0));
    // The target moved by 10 in x, so (2, 4, -6) becomes (12, 4, -6) in this one step, and the yaw
    // of 135 plays no part.
    world.Step();
    EXPECT_TRUE(follower->transform()->position() == engine::Vector3(12, 4, -6));
    EXPECT_NEAR((follower->transform()->forward() - (engine::Vector3(-12, -4, 6)).normalized()).magnitude(), 0, 1e-4);
}

}  // namespace
}  // namespace Halvex::v1::test

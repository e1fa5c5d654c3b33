/*
 * Checks which camera counts as the main one and how screen points convert to rays and world
 * points and back. Each test has its own World, and the screen size is set first because the
 * conversions depend on it.
 */
#include <gtest/gtest.h>

#include "MediaFixture.h"
#include "engine/core/Transform.h"
#include "engine/media/Camera.h"
#include "engine/media/Screen.h"

namespace engine::test {
namespace {

class CameraTest : public ::testing::Test {
protected:
    // At 1280 by 720 the centre is (640, 360) and the top edge is y = 720, the values used below.
    void SetUp() override { Screen::SetSize(1280, 720); }
    Camera* NewCamera(const std::string& name, const std::string& tag = "Untagged") {
        Camera* c = GameObject::Create(name)->AddComponent<Camera>();
        c->gameObject()->tag = tag;
        return c;
    }
    World world;
};

TEST_F(CameraTest, MainIsTheFirstEnabledMainCameraElseTheFirstEnabled) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* side = NewCamera("Side");
    EXPECT_EQ(Camera::main(), side);
    Camera* hero = NewCamera("Hero", "MainCamera");
    // The tag outweighs age: Side was created first but is only the fallback.
    EXPECT_EQ(Camera::main(), hero);
    hero->SetEnabled(false);
    EXPECT_EQ(Camera::main(), side);
    side->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, ScreenPointsAndWorldPointsMapBothWays) {
    Camera* cam = NewCamera("Cam");
    cam->transform()->SetPosition({1, 2, -10});
    cam->transform()->SetEulerAngles({0, 30, 0});

    Ray centre = cam->ScreenPointToRay({640, 360, 0});
    EXPECT_TRUE(centre.direction == cam->transform()->forward());
    // The ray starts on the near clip plane, not at the camera's own position.
    EXPECT_TRUE(centre.origin == cam->transform()->position() + cam->transform()->forward() * cam->nearClipPlane);

    // The top edge of the screen is half the vertical field of view above the forward axis.
    Ray top = cam->ScreenPointToRay({640, 720, 0});
    EXPECT_NEAR(Vector3::Angle(top.direction, centre.direction), 30.0f, 1e-3f);

    // z is the depth in front of the camera, so it has to survive the round trip along with x and
    // y.
    for (Vector3 screen : {Vector3{0, 0, 5}, Vector3{1000, 200, 20}, Vector3{640, 360, 1}}) {
        SCOPED_TRACE(screen.x);
        Vector3 world = cam->ScreenToWorldPoint(screen);
        Vector3 back = cam->WorldToScreenPoint(world);
        EXPECT_NEAR(back.x, screen.x, 1e-2f);
        EXPECT_NEAR(back.y, screen.y, 1e-2f);
        EXPECT_NEAR(back.z, screen.z, 1e-4f);
        Ray r = cam->ScreenPointToRay(screen);
        EXPECT_NEAR(Vector3::Angle(r.direction, world - r.origin), 0.0f, 0.05f);
    }
}

}  // namespace
}  // namespace engine::test

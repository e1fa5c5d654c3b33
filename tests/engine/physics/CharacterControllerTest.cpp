/*
 * Drives character controllers through small scenes and checks where they end up. A controller
 * built by LiveController carries a ControllerWalker that moves it on each physics step, so most
 * tests only set a speed, step the world and read the feet position. Expected positions follow
 * from the box faces, the controller's radius of 0.5 and its skin width. Tests with a case table
 * build a fresh World for each case, so no case sees another's objects.
 */
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"

namespace engine::test {
namespace {

constexpr float kSkin = 0.08f;  // the controller's default skin width: it hovers this high

// Gives each test its own world with a floor, and clears the log, which is shared by the whole
// process.
class CharacterControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        PhysicsLog().clear();
        // Centred at y = -0.5 with height 1, so the top is at y = 0 and a feet height reads
        // directly as the height above ground.
        LiveBox(world, {"Ground", {0, -0.5f, 0}, {40, 1, 40}});
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) world.Step();
    }
    static Vector3 Feet(const CharacterController* cc) { return cc->transform()->position(); }
    static ControllerWalker* WalkerOf(CharacterController* cc) { return cc->GetComponent<ControllerWalker>(); }

    World world;
};

// A ramp rising along +x from x = 1, as a triangle mesh.
GameObject* LiveRamp(World& w, float degrees) {
    // The mesh data is filled in while the object is dormant, so it is complete when Awaken runs.
    GameObject* go = w.NewObject("Ramp", w.activeScene());
    auto* mesh = AddDormant<MeshCollider>(w, go);
    // The ramp is 4 units long in x, so at 20 degrees it rises 4 * 0.364, about 1.46.
    float rise = 4 * std::tan(degrees * Mathf::Deg2Rad);
    mesh->vertices = {{1, 0, -3}, {1, 0, 3}, {5, rise, 3}, {5, rise, -3}};
    // Both triangles are wound the same way: the cross product of their edges is (-6 * rise, 24,
    // 0), which points up and back towards the approaching controller.
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    w.Awaken(go);
    return go;
}

TEST_F(CharacterControllerTest, SimpleMoveFallsAndSettlesGrounded) {
    CharacterController* cc = LiveController(world, "Hero", {0, 1.5f, 0});
    Run(60);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(Feet(cc).y, kSkin, 0.01f);
    // Once settled, the height must stay exactly the same from step to step. The comparison has no
    // tolerance, so even slight jitter fails.
    float settled = Feet(cc).y;
    for (int i = 0; i < 30; ++i) {
        world.Step();
        ASSERT_TRUE(cc->isGrounded()) << "frame " << i;
        ASSERT_EQ(Feet(cc).y, settled);
    }
    EXPECT_EQ(cc->velocity(), Vector3::zero());
}

TEST_F(CharacterControllerTest, MovingDiagonallyIntoAWallSlidesAlongIt) {
    LiveBox(world, {"Wall", {2, 1.5f, 0}, {1, 3, 40}});  // face at x = 1.5
    CharacterController* cc = LiveController(world, "Hero", {0, 0, 0}, {3, 0, 3});
    Run(60);
    Vector3 at = Feet(cc);
    // The furthest x is the wall face less radius and skin: 1.5 - 0.5 - 0.08 = 0.92. The lower
    // bound of 0.8 shows that the controller really reached the wall.
    EXPECT_LE(at.x, 1.5f - 0.5f - kSkin + 0.01f);
    EXPECT_GT(at.x, 0.8f);
    EXPECT_GT(at.z, 2.7f) << "slides on at nearly full speed along the wall";
    EXPECT_NEAR(at.y, kSkin, 0.01f);
    // `seen` gathers flags over all steps, so the side contact need not occur in the last one.
    EXPECT_NE(WalkerOf(cc)->seen & CollisionFlags::Sides, CollisionFlags::None);
}

TEST_F(CharacterControllerTest, ClimbsLedgesUpToStepOffsetButNotWalls) {
    struct Case {
        float height;
        bool climbs;
    };
    // 0.25 and 0.4 bracket the step offset; 0.1 and 1.0 are the clear cases on either side.
    const Case cases[] = {{0.1f, true}, {0.25f, true}, {0.4f, false}, {1.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        World w;
        LiveBox(w, {"Ground", {0, -0.5f, 0}, {40, 1, 40}});
        // Centring the box at half its height puts its bottom on the ground and its top at y =
        // height.
        LiveBox(w, {"Ledge", {3, c.height / 2, 0}, {3, c.height, 6}});  // front face at x = 1.5
        CharacterController* cc = LiveController(w, "Hero", {0, 0, 0}, {2, 0, 0});
        for (int i = 0; i < 90; ++i) w.Step();
        Vector3 at = Feet(cc);
        if (c.climbs) {
            EXPECT_GT(at.x, 2.0f);
            EXPECT_NEAR(at.y, c.height + kSkin, 0.02f);
            EXPECT_TRUE(cc->isGrounded());
        } else {
            // With a radius of 0.5, a controller whose centre stays below x = 1.0 has not passed
            // the face at 1.5.
            EXPECT_LT(at.x, 1.0f) << "held at the ledge's face or rim";
            EXPECT_NEAR(at.y, kSkin, 0.02f);
        }
    }
}

TEST_F(CharacterControllerTest, WalksUpSlopesWithinTheLimitOnly) {
    struct Case {
        float degrees;
        bool climbs;
    };
    // The slope limit has to lie between 40 and 60 degrees for these cases to hold.
    const Case cases[] = {{20, true}, {40, true}, {60, false}, {75, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        World w;
        LiveBox(w, {"Ground", {0, -0.5f, 0}, {40, 1, 40}});
        LiveRamp(w, c.degrees);
        CharacterController* cc = LiveController(w, "Hero", {0, 0, 0}, {2, 0, 0});
        for (int i = 0; i < 90; ++i) w.Step();
        Vector3 at = Feet(cc);
        if (c.climbs) {
            EXPECT_GT(at.x, 2.5f);
            // The surface height at x is (x - 1) * tan(angle). The tolerance is wide because a
            // rounded bottom touches a slope beside its lowest point, so the feet ride above the
            // surface: at 40 degrees by about 0.15 plus the skin's share.
            EXPECT_NEAR(at.y, (at.x - 1) * std::tan(c.degrees * Mathf::Deg2Rad), 0.7f) << "on the ramp";
            // Turning round on the ramp checks that the controller follows the surface down and
            // does not lose contact at each step.
            cc->GetComponent<ControllerWalker>()->speed = {-2, 0, 0};
            for (int i = 0; i < 30; ++i) {
                w.Step();
                ASSERT_TRUE(cc->isGrounded()) << "keeps to the ground walking down, frame " << i;
            }
            EXPECT_LT(Feet(cc).y, at.y - 0.8f * std::tan(c.degrees * Mathf::Deg2Rad)) << "one unit back down";
        } else {
            EXPECT_LT(at.x, 1.2f);
            EXPECT_LT(at.y, 0.3f);
        }
    }
}

TEST_F(CharacterControllerTest, ControllersBlockEachOther) {
    CharacterController* walker = LiveController(world, "Walker", {0, 0, 0}, {2, 0, 0});
    CharacterController* stander = LiveController(world, "Stander", {3, 0, 0});
    Run(90);
    // Two radii of 0.5 keep the centres at least 1.0 apart, so the walker has to stop short of x =
    // 2.
    EXPECT_LT(Feet(walker).x, 3 - 1.0f);
    EXPECT_GT(Feet(walker).x, 1.5f);
    EXPECT_EQ(Feet(stander).x, 3.0f) << "a controller is not pushed";
}

TEST_F(CharacterControllerTest, LeavingTheWorldStopsItMovingAndBlocking) {
    struct Case {
        const char* name;
        std::function<void(CharacterController*)> leave;
    };
    const Case cases[] = {
        {"disabled", [](CharacterController* cc) { cc->SetEnabled(false); }},
        {"object deactivated", [](CharacterController* cc) { cc->gameObject()->SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        LiveBox(w, {"Ground", {0, -0.5f, 0}, {40, 1, 40}});
        CharacterController* gone = LiveController(w, "Gone", {3, 0, 0});
        CharacterController* walker = LiveController(w, "Walker", {0, 0, 0}, {2, 0, 0});
        w.Step();
        RaycastHit hit;
        // The ray drops from above x = 3, so it meets the controller if that still blocks and the
        // ground if not.
        ASSERT_TRUE(Physics::Raycast(Vector3{3, 5, 0}, Vector3::down(), Mathf::Infinity, Physics::kAllLayers, hit));
        EXPECT_EQ(hit.collider->name(), "Gone");

        c.leave(gone);
        // No step runs between leaving and this ray, so the collider has to be gone from queries
        // at once.
        ASSERT_TRUE(Physics::Raycast(Vector3{3, 5, 0}, Vector3::down(), Mathf::Infinity, Physics::kAllLayers, hit));
        EXPECT_EQ(hit.collider->name(), "Ground");
        Vector3 before = Feet(gone);
        // Both move calls must refuse and leave the position exactly as it was.
        EXPECT_EQ(gone->Move({1, 0, 0}), CollisionFlags::None);
        EXPECT_FALSE(gone->SimpleMove({1, 0, 0}));
        EXPECT_EQ(Feet(gone), before);
        for (int i = 0; i < 150; ++i) w.Step();
        EXPECT_GT(Feet(walker).x, 4.5f) << "walked through where it stood";
    }
}

TEST_F(CharacterControllerTest, MoveStopsUnderACeiling) {
    LiveBox(world, {"Ceiling", {0, 3.5f, 0}, {4, 1, 4}});  // underside at y = 3
    CharacterController* cc = LiveController(world, "Hero", {0, 0, 0});
    cc->GetComponent<ControllerWalker>()->SetEnabled(false);
    // No step runs in this test, so this one call is the whole motion. It asks for 2 units, but
    // the head at y = 2 has only 3 - 2 - 0.08 = 0.92 to rise.
    CollisionFlags f = cc->Move({0, 2, 0});
    EXPECT_NE(f & CollisionFlags::Above, CollisionFlags::None);
    EXPECT_NEAR(Feet(cc).y + 2, 3 - kSkin, 0.01f);
}

}  // namespace
}  // namespace engine::test

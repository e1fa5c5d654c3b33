/*
 * Checks ray and sphere queries against boxes placed in a world: which colliders the layer mask
 * and trigger choice let through, what a hit reports, and when moved or resized colliders are
 * noticed. The scenes hold only what a test adds, so the nearest face can be worked out by hand.
 * The queries are static calls that take no world, and read the colliders of the objects woken
 * beforehand.
 */
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::test {
namespace {

constexpr float kInf = Mathf::Infinity;

// Keeps the order of the query result, so comparing the lists checks order as well as content.
std::vector<std::string> Names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->name());
    return out;
}

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override { PhysicsLog().clear(); }
    // Builds a unit cube, so its faces lie 0.5 from `at`. The layer is set after the box is live,
    // and queries have to respect it without a step in between.
    GameObject* Box(const std::string& name, Vector3 at, int layer = 0, bool trigger = false) {
        GameObject* go = LiveBox(world, {name, at, Vector3::one(), trigger});
        go->layer = layer;
        return go;
    }
    World world;
};

TEST_F(PhysicsTest, RaycastTakesTheNearestColliderItsMaskAndTriggerChoiceAdmit) {
    // The rays start at z = -1, so the near faces are at distances 1.5, 3, 4.5 and 6.5. The limits
    // 4.4 and 4.6 therefore fall just short of Enemy and just past its face.
    Box("Hidden", {0, 0, 1}, 2);
    Box("Zone", {0, 0, 2.5f}, 0, true);
    Box("Enemy", {0, 0, 4}, 9);
    Box("Far", {0, 0, 6});
    struct Case {
        const char* name;
        float maxDistance;
        int mask;
        QueryTriggers triggers;
        const char* want;  // nullptr: no hit
    };
    const Case cases[] = {
        {"default layers skip Ignore Raycast and triggers", kInf, Physics::kDefaultRaycastLayers, QueryTriggers::Ignore,
         "Enemy"},
        {"triggers when asked", kInf, Physics::kDefaultRaycastLayers, QueryTriggers::Collide, "Zone"},
        {"every layer", kInf, Physics::kAllLayers, QueryTriggers::Ignore, "Hidden"},
        {"one layer", kInf, 1 << 0, QueryTriggers::Ignore, "Far"},
        {"no layer", kInf, 0, QueryTriggers::Collide, nullptr},
        {"too short", 4.4f, Physics::kDefaultRaycastLayers, QueryTriggers::Ignore, nullptr},
        {"just long enough", 4.6f, Physics::kDefaultRaycastLayers, QueryTriggers::Ignore, "Enemy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        bool got = Physics::Raycast(Vector3::zero() - Vector3{0, 0, 1}, Vector3::forward(), c.maxDistance, c.mask, hit,
                                    c.triggers);
        EXPECT_EQ(got, c.want != nullptr);
        // The overload that takes a Ray and returns no hit details must agree with the one that
        // fills them in.
        EXPECT_EQ(Physics::Raycast(Ray{{0, 0, -1}, {0, 0, 1}}, c.maxDistance, c.mask, c.triggers), got);
        if (got && c.want) {
            EXPECT_EQ(hit.collider->name(), c.want);
        }
    }
}

TEST_F(PhysicsTest, RaycastHitDescribesTheSurfaceInWorldScale) {
    GameObject* parent = world.NewObject("Parent", world.activeScene());
    parent->transform()->SetPosition({100, 0, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    // The child is built dormant and wakes together with its parent, after the position and scale
    // above it are set.
    GameObject* child = NewBox(world, {"Crate", {0, 1, 0}, Vector3::one(), false, parent->transform()});
    world.Awaken(parent);
    RaycastHit hit;
    // The box is 2 units wide around (100, 2, 0): its top is at y = 3.
    ASSERT_TRUE(Physics::Raycast(Vector3{100.5f, 1000, 0.5f}, Vector3{0, -3, 0}, kInf, Physics::kAllLayers, hit));
    // The direction has length 3, yet the distance is 1000 - 3 = 997 in world units and not a
    // third of that, so the direction's length must not scale the result.
    EXPECT_NEAR(hit.distance, 997, 1e-3);
    EXPECT_NEAR(hit.point.y, 3, 1e-3);
    EXPECT_NEAR(hit.point.x, 100.5f, 1e-3);
    EXPECT_EQ(hit.normal, Vector3::up());
    EXPECT_EQ(hit.collider.get(), child->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.transform.get(), child->transform());
    EXPECT_FALSE(Physics::Raycast(Vector3{100, 10, 0}, Vector3::zero())) << "no direction";
    // The start point is the centre of the box, so this also shows that a ray does not report the
    // box it starts inside.
    EXPECT_FALSE(Physics::Raycast(Vector3{100, 2, 0}, Vector3::up())) << "from inside, nothing above";
}

TEST_F(PhysicsTest, CollidersFollowTheirTransformsAtTheNextStep) {
    GameObject* box = Box("Crate", {0, 0, 0});
    // Moving the transform alone leaves the collider where it was for queries, until a step or an
    // explicit sync.
    box->transform()->SetPosition({5, 0, 0});
    EXPECT_TRUE(Physics::Raycast(Vector3{0, 10, 0}, Vector3::down())) << "still where the last step saw it";
    world.Step();
    EXPECT_FALSE(Physics::Raycast(Vector3{0, 10, 0}, Vector3::down()));
    EXPECT_TRUE(Physics::Raycast(Vector3{5, 10, 0}, Vector3::down()));
    // Around x = 5 a width of 20 covers -5 to 15, so the ray at x = 0 hits again once the new size
    // is taken over.
    box->GetComponent<BoxCollider>()->size = {20, 1, 20};
    world.GetService<PhysicsWorld>().SyncTransforms();
    EXPECT_TRUE(Physics::Raycast(Vector3{0, 10, 0}, Vector3::down())) << "resized at once on request";
}

TEST_F(PhysicsTest, OverlapSphereListsOverlappingCollidersInCreationOrder) {
    // The near faces of the first three boxes are 1.2 - 0.5 = 0.7 from the origin, inside radius 1
    // but outside 0.5. Away's face is at 2.5. B is created before A, so creation order differs
    // from name order.
    Box("B", {1.2f, 0, 0});
    Box("A", {-1.2f, 0, 0}, 9);
    Box("Zone", {0, 1.2f, 0}, 0, true);
    Box("Away", {3, 0, 0});
    EXPECT_EQ(Names(Physics::OverlapSphere(Vector3::zero(), 1)), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(Names(Physics::OverlapSphere(Vector3::zero(), 1, Physics::kAllLayers, QueryTriggers::Collide)),
              (std::vector<std::string>{"B", "A", "Zone"}));
    EXPECT_EQ(Names(Physics::OverlapSphere(Vector3::zero(), 1, 1 << 9)), std::vector<std::string>{"A"});
    EXPECT_TRUE(Physics::OverlapSphere(Vector3::zero(), 0.5f).empty());
    // A negative radius gives an empty result rather than an error.
    EXPECT_TRUE(Physics::OverlapSphere(Vector3::zero(), -1).empty());
}

}  // namespace
}  // namespace engine::test

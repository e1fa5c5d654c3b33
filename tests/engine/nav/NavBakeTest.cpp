/*
 * Bakes navmeshes from small levels and probes them with point samples and paths. NavBake tests
 * start from the floor and wall of the shared fixture, change the level, bake through nav() and
 * then ask the static NavMesh queries. Tests that try several level variants make a fresh World
 * per case, so that one case's colliders cannot reach the next. The last test keeps one World on
 * purpose and loads two scenes into it, to see the mesh replaced.
 */
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "NavFixture.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"

namespace engine::test {
namespace {

using NavBake = NavLevel;

TEST_F(NavBake, SamplePositionFindsWalkableTopsButNothingInsideOrOnTopOfObstacles) {
    // A hollow 4 x 4 crate would leave a patch of floor inside it, wider than the erosion.
    AddBox("Crate", {6, 1.5f, 6}, {4, 3, 4}, false);
    ASSERT_TRUE(nav().Bake());
    auto inCrate = [](Vector3 p) { return std::fabs(p.x - 6) < 2.25f && std::fabs(p.z - 6) < 2.25f; };
    struct Case {
        const char* name;
        Vector3 point;
        float maxDistance;
        bool found;
    };
    // The top of the wall is only 0.5 below its point, well within the reach of 1, so that miss
    // comes from the wall not being walkable and not from distance. Inside the crate the way out
    // is 2 to the side plus the agent radius, still under 3.
    const Case cases[] = {
        {"above the floor", {3, 1, 3}, 2, true},
        {"too far above the floor", {3, 5, 3}, 2, false},
        {"inside the wall at floor level", {0, 0, 0}, 3, true},
        {"inside the crate at floor level", {6, 0, 6}, 3, true},
        {"on top of the wall", {0, 2.5f, 0}, 1, false},
        {"past the floor's edge", {12, 0, 0}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A start value far off the floor, so a query that returned true without writing the hit
        // would fail the height check.
        Vector3 hit{99, 99, 99};
        ASSERT_EQ(NavMesh::SamplePosition(c.point, c.maxDistance, hit), c.found);
        if (!c.found) continue;
        EXPECT_NEAR(hit.y, 0, 0.05f);
        EXPECT_LE(Vector3::Distance(hit, c.point), c.maxDistance);
        // The walkable area keeps the agent radius from obstacles: nothing under them.
        EXPECT_FALSE(InWall(hit, 0.25f));
        EXPECT_FALSE(inCrate(hit));
    }
}

TEST(NavMeshColliders, OnlyEnabledSolidCollidersBlockThePath) {
    struct Case {
        const char* name;
        std::function<void(BoxCollider*)> change;
        bool straight;
    };
    const Case cases[] = {
        {"solid wall", [](BoxCollider*) {}, false},
        {"trigger wall", [](BoxCollider* w) { w->isTrigger = true; }, true},
        {"disabled wall", [](BoxCollider* w) { w->SetEnabled(false); }, true},
        {"wall on an inactive object", [](BoxCollider* w) { w->gameObject()->SetActive(false); }, true},
        {"wall with a rigidbody", [](BoxCollider* w) { w->gameObject()->AddComponent<Rigidbody>(); }, true},
        {"wall under a rigidbody",
         [](BoxCollider* w) {
             GameObject* body = GameObject::Create("Body");
             body->AddComponent<Rigidbody>();
             w->transform()->SetParent(body->transform());
         },
         true},
        {"wall with a character controller",
         [](BoxCollider* w) { w->gameObject()->AddComponent<CharacterController>(); }, true},
        {"wall carried by an agent", [](BoxCollider* w) { w->gameObject()->AddComponent<NavMeshAgent>(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        BoxCollider* w = BuildLevel();
        c.change(w);
        std::vector<Vector3> corners;
        ASSERT_TRUE(NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0}, corners));
        ASSERT_GE(corners.size(), 2u);
        // A path with nothing in its way is just its start and end, so two corners mean the wall
        // was ignored; a detour adds at least one more.
        EXPECT_EQ(corners.size() == 2, c.straight);
        for (Vector3 p : corners) EXPECT_TRUE(c.straight || !InWall(p, 0.25f));
    }
}

TEST_F(NavBake, AgentsClimbStepsButNotWallsOfWalkableBoxes) {
    AddBox("Step", {6, 0.15f, 6}, {2, 0.3f, 2}, true);
    AddBox("Block", {-6, 0.75f, 6}, {3, 1.5f, 3}, true);
    ASSERT_TRUE(nav().Bake());
    std::vector<Vector3> corners;
    EXPECT_TRUE(NavMesh::CalculatePath({6, 0, 0}, {6, 0.3f, 6}, corners));
    EXPECT_NEAR(corners.back().y, 0.3f, 0.15f);
    Vector3 top;
    ASSERT_TRUE(NavMesh::SamplePosition({-6, 1.6f, 6}, 0.5f, top));
    EXPECT_NEAR(top.y, 1.5f, 0.15f);
    // The sample above shows that the block's top has mesh of its own, so this failure means no
    // link leads up the 1.5 high side, unlike the 0.3 step.
    EXPECT_FALSE(NavMesh::CalculatePath({-6, 0, 0}, top, corners));
}

TEST(NavMeshSurface, MeshFloorsWalkEitherWindingUpToTheMaxSlope) {
    struct Case {
        const char* name;
        std::vector<int> triangles;
        float rise;  // height gained over the mesh's 10 units of x
        bool walkable;
    };
    // Both flat cases use the same vertices with the triangle order reversed, so their normals
    // point opposite ways. The ramps rise about 5.77 and 17.32 over the 10 units.
    const Case cases[] = {
        {"flat, one winding", {0, 1, 2, 0, 2, 3}, 0, true},
        {"flat, the other winding", {0, 2, 1, 0, 3, 2}, 0, true},
        {"30 degree ramp", {0, 1, 2, 0, 2, 3}, 10 * std::tan(30 * 3.14159265f / 180), true},
        {"60 degree ramp", {0, 1, 2, 0, 2, 3}, 10 * std::tan(60 * 3.14159265f / 180), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        auto* mesh = GameObject::Create("Ground")->AddComponent<MeshCollider>();
        mesh->vertices = {{-5, 0, -5}, {-5, 0, 5}, {5, c.rise, 5}, {5, c.rise, -5}};
        mesh->triangles = c.triangles;
        mesh->walkable = true;
        EXPECT_EQ(world.GetService<NavMeshService>().Bake(), c.walkable);
        Vector3 hit;
        // x = 0 is the middle of the ramp, where its surface is at rise / 2; the point lies 0.5
        // above that with a reach of 1, so a miss means there is no mesh.
        EXPECT_EQ(NavMesh::SamplePosition({0, c.rise / 2 + 0.5f, 0}, 1.0f, hit), c.walkable);
    }
}

TEST_F(NavBake, TheNavmeshIsTheSameForAnyNumberOfBakeThreads) {
    AddBox("Crate", {6, 1.5f, 6}, {4, 3, 4}, false);
    std::vector<Vector3> reference;
    for (int threads : {1, 2, 8}) {
        SCOPED_TRACE(threads);
        nav().settings.bakeThreads = threads;
        ASSERT_TRUE(nav().Bake());
        std::vector<Vector3> corners;
        ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, -8}, {8, 0, 8}, corners));
        if (reference.empty()) reference = corners;
        // memcmp reads the same number of bytes from both arrays, so the counts have to match
        // first. The first round compares the reference with itself.
        ASSERT_EQ(corners.size(), reference.size());
        EXPECT_EQ(std::memcmp(corners.data(), reference.data(), corners.size() * sizeof(Vector3)), 0);
    }
}

TEST_F(NavBake, NothingWalkableBakesNoMesh) {
    // The wall is not walkable either, so this leaves no surface to bake.
    floor->walkable = false;
    EXPECT_FALSE(nav().Bake());
    EXPECT_FALSE(nav().hasNavMesh());
    Vector3 hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 5, hit));
}

TEST(NavMeshScenes, EachSceneLoadBakesTheLoadedLevel) {
    World world;
    world.sceneBuilder = [](World& w, const std::string& name, Scene& scene) {
        const float top = name == "High" ? 5.0f : 0.0f;
        GameObject* ground = w.NewObject("Ground", &scene);
        ground->transform()->SetPosition({0, top - 0.5f, 0});
        auto* box = w.AddComponentDormant<BoxCollider>(ground);
        box->size = {20, 1, 20};
        box->walkable = true;
        GameObject* walker = w.NewObject("Walker", &scene);
        // One unit above the ground, so the walker has to be brought down onto the mesh to pass
        // the height check.
        walker->transform()->SetPosition({1, top + 1, 1});
        w.AddComponentDormant(walker, TypeOf<NavMeshAgent>());
    };
    for (const char* name : {"Low", "High"}) {
        SCOPED_TRACE(name);
        world.LoadSceneNow(name);
        world.Step();
        auto* agent = GameObject::Find("Walker")->GetComponent<NavMeshAgent>();
        EXPECT_TRUE(agent->isOnNavMesh());
        // Low is loaded first: a mesh left over from it would lie at 0, five below the ground High
        // expects.
        EXPECT_NEAR(agent->transform()->position().y, name[0] == 'H' ? 5.0f : 0.0f, 0.15f);
        EXPECT_TRUE(agent->SetDestination({5, agent->transform()->position().y, 5}));
    }
}

}  // namespace
}  // namespace engine::test

/*
 * Drives NavMeshAgents frame by frame and checks where they end up, how fast they turn and what
 * happens to their path. A typical test places an agent, sets a destination, steps the world for a
 * counted number of frames and then reads the transform; long runs are written as 60 times the
 * seconds allowed. The crowd tests at the end compare whole runs bit for bit, which needs
 * CrossingRun to build its own World on each call and to hand back nothing but positions.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "NavFixture.h"
#include "engine/math/Quaternion.h"
#include "engine/media/Camera.h"

namespace engine::test {
namespace {

using NavAgent = NavLevel;

// Length of one world.Step() as these tests count it, 60 to the second; the per-frame limits on
// turning and moving below are rates multiplied by it.
constexpr float kDt = 1.0f / 60.0f;

TEST(NavMeshAgentPath, WalksAroundTheWallAndStopsWithinStoppingDistance) {
    for (float stoppingDistance : {0.0f, 0.5f, 2.0f}) {
        SCOPED_TRACE(stoppingDistance);
        World world;
        BuildLevel();
        NavMeshAgent* agent = AddAgent("Walker", {-6, 0, 0});
        agent->stoppingDistance = stoppingDistance;
        const Vector3 goal{6, 0, 0};
        ASSERT_TRUE(agent->SetDestination(goal));
        EXPECT_TRUE(agent->hasPath());
        // Straight through would be 12; past the wall's corners at x = -0.5 and 0.5, z = 5 it is 2
        // x 7.43 + 1, about 15.9, so 14 tells the two apart.
        EXPECT_GT(agent->remainingDistance(), 14.0f);  // around the wall, not through it
        float widest = 0;
        for (int i = 0; i < 60 * 12; ++i) {
            world.Step();
            const Vector3 p = agent->transform()->position();
            ASSERT_FALSE(InWall(p, 0.1f)) << "frame " << i << " at " << p.x << ", " << p.z;
            widest = std::max(widest, std::fabs(p.z));
        }
        EXPECT_GE(widest, 5.0f);
        // Even with a stopping distance of 0 the agent may rest 0.05 short, so the limits are
        // 0.06, 0.51 and 2.01 for the three cases.
        const float tolerance = std::max(stoppingDistance, 0.05f) + 0.01f;
        EXPECT_LE(Vector3::Distance(agent->transform()->position(), goal), tolerance);
        EXPECT_LE(agent->remainingDistance(), tolerance);
        EXPECT_LT(agent->velocity().magnitude(), 0.01f);
        EXPECT_TRUE(agent->hasPath());
    }
}

TEST_F(NavAgent, FollowsADestinationMovedEveryFrame) {
    NavMeshAgent* agent = AddAgent("Chaser", {-6, 0, 0});
    agent->stoppingDistance = 1;
    // The target sweeps along the far side of the wall for three seconds, then rests.
    Vector3 target;
    for (int i = 0; i < 60 * 8; ++i) {
        // t grows to 1 over 180 frames and stays there: frame 90 puts the target at z = 0, and
        // from frame 180 on it rests at z = 8, leaving five seconds to catch up.
        const float t = std::min(static_cast<float>(i) / (60 * 3), 1.0f);
        target = {6, 0, -8 + 16 * t};
        ASSERT_TRUE(agent->SetDestination(target));
        world.Step();
        ASSERT_FALSE(InWall(agent->transform()->position(), 0.1f)) << "frame " << i;
    }
    EXPECT_LE(Vector3::Distance(agent->transform()->position(), target), 1.01f);
    EXPECT_LT(agent->velocity().magnitude(), 0.01f);
}

TEST_F(NavAgent, UnreachableDestinationLeadsAsCloseAsTheMeshAllows) {
    // A walkable block too tall to climb onto.
    AddBox("Block", {5, 0.75f, -7}, {3, 1.5f, 3}, true);
    ASSERT_TRUE(nav().Bake());
    NavMeshAgent* agent = AddAgent("Walker", {-6, 0, -7});
    // A goal on the mesh is accepted even when no route leads to it, whereas
    // NavMesh::CalculatePath returns false for such a goal; the agent is then expected to stop at
    // the nearest point it can reach.
    ASSERT_TRUE(agent->SetDestination({5, 1.5f, -7}));
    Run(60 * 8);
    const Vector3 p = agent->transform()->position();
    EXPECT_NEAR(p.x, 3.5f - 0.5f, 0.3f);  // at the block's near side, one radius off
    EXPECT_NEAR(p.z, -7, 0.3f);
    EXPECT_LT(agent->velocity().magnitude(), 0.01f);
    EXPECT_TRUE(agent->hasPath());
}

TEST_F(NavAgent, DisabledAgentLeavesItsTransformToCodeAndSnapsBackWhenEnabled) {
    NavMeshAgent* agent = AddAgent("Walker", {-6, 0, 0});
    ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
    Run(30);
    agent->SetEnabled(false);
    const Quaternion turned = Quaternion::Euler(0, 33, 0);
    agent->transform()->SetPositionAndRotation({3, 2, 3}, turned);
    Run(30);
    // Exact comparison: while the agent is disabled, not even a small correction may be written to
    // the transform.
    EXPECT_EQ(agent->transform()->position(), (Vector3{3, 2, 3}));
    EXPECT_EQ(agent->transform()->rotation(), turned);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FALSE(agent->SetDestination({6, 0, 0}));

    agent->SetEnabled(true);
    world.Step();
    const Vector3 p = agent->transform()->position();
    EXPECT_NEAR(p.x, 3, 0.05f);
    EXPECT_NEAR(p.y, 0, 0.15f);
    EXPECT_NEAR(p.z, 3, 0.05f);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());  // disabling dropped the old path

    // Enabled again inside the wall, it is put beside it.
    agent->SetEnabled(false);
    agent->transform()->SetPosition({0, 0, 1});
    agent->SetEnabled(true);
    world.Step();
    EXPECT_FALSE(InWall(agent->transform()->position(), 0.25f));
    EXPECT_TRUE(agent->SetDestination({6, 0, 0}));
}

TEST_F(NavAgent, SetDestinationSnapsNearbyTargetsAndRefusesFarOnes) {
    NavMeshAgent* agent = AddAgent("Walker", {-6, 0, 0});
    ASSERT_TRUE(agent->SetDestination({-6, 0, 6}));
    struct Case {
        const char* name;
        Vector3 target;
        bool ok;
        Vector3 snapped;
        float tolerance;
    };
    // The expected points follow from the agent radius of 0.5: the floor ends at x = 10, so the
    // nearest point is 9.5, and from the wall's centre line the free floor begins 1 away, hence
    // 1.1 with some slack. The refused case leaves its snapped point unused.
    const Case cases[] = {
        {"far off the mesh", {100, 0, 100}, false, {}, 0},
        {"above the floor", {4, 1.5f, 4}, true, {4, 0, 4}, 0.15f},
        {"inside the wall", {0, 0, 1}, true, {0, 0, 1}, 1.1f},
        {"past the floor's edge", {11, 0, 2}, true, {9.5f, 0, 2}, 0.35f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 before = agent->destination();
        ASSERT_EQ(agent->SetDestination(c.target), c.ok);
        if (!c.ok) {
            EXPECT_EQ(agent->destination(), before);
            continue;
        }
        EXPECT_LE(Vector3::Distance(agent->destination(), c.snapped), c.tolerance);
        EXPECT_FALSE(InWall(agent->destination(), 0.25f));
    }
}

TEST_F(NavAgent, IsStoppedHoldsTheAgentOnItsPathAndResetPathDropsIt) {
    NavMeshAgent* agent = AddAgent("Walker", {-6, 0, -8});
    const Vector3 goal{6, 0, -8};
    ASSERT_TRUE(agent->SetDestination(goal));
    Run(30);
    agent->isStopped = true;
    // A second to brake before the position is noted, so that the 30 frames after it measure
    // holding still and not slowing down.
    Run(60);
    const Vector3 held = agent->transform()->position();
    Run(30);
    EXPECT_LT(Vector3::Distance(agent->transform()->position(), held), 1e-4f);
    EXPECT_TRUE(agent->hasPath());
    agent->isStopped = false;
    Run(60 * 5);
    EXPECT_LE(Vector3::Distance(agent->transform()->position(), goal), 0.06f);

    ASSERT_TRUE(agent->SetDestination({-6, 0, -8}));
    Run(30);
    agent->ResetPath();
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0);
    Run(60);
    const Vector3 rest = agent->transform()->position();
    Run(30);
    EXPECT_LT(Vector3::Distance(agent->transform()->position(), rest), 1e-4f);
}

TEST_F(NavAgent, TurnsTowardItsVelocityAtItsAngularSpeed) {
    NavMeshAgent* agent = AddAgent("Walker", {-6, 0, -8});
    agent->angularSpeed = 90;
    ASSERT_TRUE(agent->SetDestination({6, 0, -8}));
    Quaternion previous = agent->transform()->rotation();
    for (int i = 0; i < 120; ++i) {
        world.Step();
        const Quaternion now = agent->transform()->rotation();
        // 90 degrees a second is 1.5 a frame, with 0.01 for rounding. Over the 120 frames that
        // allows 180 degrees, enough to face any direction before the check after the loop.
        ASSERT_LE(Quaternion::Angle(previous, now), 90 * kDt + 0.01f) << "frame " << i;
        previous = now;
    }
    EXPECT_LT(Vector3::Angle(agent->transform()->forward(), agent->velocity()), 2.0f);
}

TEST_F(NavAgent, CodeMovingAnEnabledAgentPutsItThereAndWarpDropsThePath) {
    NavMeshAgent* agent = AddAgent("Walker", {-6, 0, 0});
    const Vector3 goal{6, 0, 0};
    ASSERT_TRUE(agent->SetDestination(goal));
    Run(30);
    agent->transform()->SetPosition({-3, 0, 8});
    world.Step();
    // The step that takes up the new position may also walk the agent onward, by at most speed *
    // kDt.
    EXPECT_LE(Vector3::Distance(agent->transform()->position(), {-3, 0, 8}), agent->speed * kDt + 0.01f);
    EXPECT_TRUE(agent->hasPath());
    Run(60 * 6);
    EXPECT_LE(Vector3::Distance(agent->transform()->position(), goal), 0.06f);

    ASSERT_TRUE(agent->Warp({4, 2, -4}));
    EXPECT_LE(Vector3::Distance(agent->transform()->position(), {4, 0, -4}), 0.15f);
    EXPECT_FALSE(agent->hasPath());
    const Vector3 warped = agent->transform()->position();
    EXPECT_FALSE(agent->Warp({100, 0, 100}));
    EXPECT_EQ(agent->transform()->position(), warped);
}

TEST_F(NavAgent, CrowdGrowsPastItsCapacityAndEveryAgentArrives) {
    // Set before Bake and below the six agents that follow, so the crowd has to grow while they
    // are being added.
    nav().settings.crowdCapacity = 2;
    ASSERT_TRUE(nav().Bake());
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 6; ++i) {
        const float z = -4.0f + 1.6f * static_cast<float>(i);
        agents.push_back(AddAgent("Walker" + std::to_string(i), {-8, 0, z}));
        ASSERT_TRUE(agents.back()->SetDestination({8, 0, z}));
    }
    EXPECT_GE(nav().crowdCapacity(), 6);
    Run(60 * 20);
    for (NavMeshAgent* a : agents) {
        SCOPED_TRACE(a->gameObject()->name);
        EXPECT_LE(Vector3::Distance(a->transform()->position(), a->destination()), 0.06f);
    }
}

// Eight agents cross paths around both ends of the wall, for `frames` frames, watched by a main
// camera at `camera` looking at the wall when one is given.
std::vector<Vector3> CrossingRun(int frames = 400, std::optional<Vector3> camera = std::nullopt) {
    World world;
    BuildLevel();
    if (camera) {
        GameObject* c = GameObject::Create("Main Camera");
        c->tag = "MainCamera";
        c->transform()->SetPosition(*camera);
        c->transform()->LookAt({0, 0, 0});
        c->AddComponent<Camera>();
    }
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 8; ++i) {
        // Even agents start at x = -8, odd ones at x = 8. i / 2 is an integer division, so each
        // pair shares a row: agents 0 and 1 at z = -3, agents 6 and 7 at z = 3. Agent 0 walks from
        // (-8, -3) to (8, 3).
        const float side = i % 2 ? 1.0f : -1.0f;
        const float z = -3.0f + static_cast<float>(i / 2) * 2.0f;
        agents.push_back(AddAgent("Walker" + std::to_string(i), {8 * side, 0, z}));
        // EXPECT and not ASSERT, because a fatal gtest assertion needs a function that returns
        // void.
        EXPECT_TRUE(agents.back()->SetDestination({-8 * side, 0, -z}));
    }
    for (int i = 0; i < frames; ++i) world.Step();
    std::vector<Vector3> out;
    for (NavMeshAgent* a : agents) out.push_back(a->transform()->position());
    return out;
}

bool Same(const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
    // Bitwise, so the smallest rounding difference counts; the size check comes first because
    // memcmp reads a.size() elements from both.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Vector3)) == 0;
}

TEST(NavMeshAgentCrowd, SameInputsGiveTheSamePositions) { EXPECT_TRUE(Same(CrossingRun(), CrossingRun())); }

// Agents near the camera steer exactly as with no camera; far from it (and out of its view) they
// steer more cheaply, differently on the way, and still arrive.
TEST(NavMeshAgentCrowd, SteeringIsCheapOnlyWhereTheCameraDoesNotWatch) {
    const Vector3 near{0, 6, -12}, far{0, 6, -200};
    EXPECT_TRUE(Same(CrossingRun(90, near), CrossingRun(90)));
    // Compared early, after 1.5 seconds, because the difference has to show on the way; after 800
    // frames the same two setups must end within 0.1 of each other.
    EXPECT_FALSE(Same(CrossingRun(90, far), CrossingRun(90)));
    const std::vector<Vector3> unwatched = CrossingRun(800, far), watched = CrossingRun(800);
    for (size_t i = 0; i < watched.size(); ++i) {
        SCOPED_TRACE("Walker" + std::to_string(i));
        EXPECT_LE(Vector3::Distance(unwatched[i], watched[i]), 0.1f);
    }
}

}  // namespace
}  // namespace engine::test

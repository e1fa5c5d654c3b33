// Every level and the arena, walked along the outline of the navmesh where the hero goes (from
// his start and the points of the level's route): wherever the walkable area ends, a hero
// stepping on must meet a wall, more floor, or a kill zone that ends the fall, never the void (a
// fall with no end leaves the run stuck, with no death and no panel).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/JsonText.h"

#include "engine/nav/NavMeshService.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/managers/DeadEvent.h"
#include "tests/game/managers/ManagersTestSupport.h"

namespace Halvex::v1::Managers::test {
namespace {

namespace Physics = engine::Physics;
using engine::Vector3;

// How far past the navmesh's edge a hero can get: its erosion (half a unit) and a stride more.
constexpr float kReach = 1.5f;
constexpr float kChest = 1.0f;     // height of the wall probe above the edge
constexpr float kFallDepth = 30;   // how far down a floor or a kill zone is looked for
constexpr float kSampleStep = 1;   // units between two probes along an edge
constexpr float kFoot = 0.3f;      // within the hero's radius (0.4) around the probe

bool KillZoneBelow(Vector3 p) {
    for (float d = -1; d <= kFallDepth; d += 0.5f)
        for (engine::Collider* c : Physics::OverlapSphere(p - Vector3{0, d, 0}, 0.25f, Physics::kAllLayers,
                                                          engine::QueryTriggers::Collide))
            if (c->isTrigger && c->GetComponent<DeadEvent>()) return true;
    return false;
}

// The place past the edge at `p` (leading off along `out`) where a hero would fall for ever, or
// false when a wall stops him, floor catches him or a kill zone ends the fall.
bool Bottomless(Vector3 p, Vector3 out) {
    if (Physics::Raycast(p + Vector3{0, kChest, 0}, out, kReach)) return false;
    // The hero's feet are no point: a slit narrower than he is does not let him through.
    const Vector3 beyond = p + out * kReach;
    for (Vector3 foot : {Vector3{0, 0, 0}, Vector3{kFoot, 0, 0}, Vector3{-kFoot, 0, 0}, Vector3{0, 0, kFoot},
                         Vector3{0, 0, -kFoot}})
        if (Physics::Raycast(beyond + foot + Vector3{0, kChest, 0}, Vector3{0, -1, 0}, kChest + kFallDepth))
            return false;
    return !KillZoneBelow(beyond);
}

// Where the hero stands and goes: his start, and the points of the level's route
// (content/autoplay), each on the floor below it.
std::vector<Vector3> HeroGround(const std::string& contentDir, const std::string& level) {
    std::vector<Vector3> points;
    if (engine::GameObject* hero = engine::GameObject::FindWithTag("Player")) points.push_back(hero->transform()->position());
    std::ifstream file(contentDir + "/autoplay/" + level + ".json");
    if (!file) return points;
    std::stringstream text;
    text << file.rdbuf();
    const auto route = engine::ParseJsonText<nlohmann::json>(text.str(), level + ".json");
    for (const auto& step : route["steps"])
        for (const char* key : {"go", "board"})
            if (step.contains(key)) {
                engine::RaycastHit hit;
                const Vector3 above{step[key][0].get<float>(), 50, step[key][1].get<float>()};
                if (Physics::Raycast(above, Vector3{0, -1, 0}, 100, Physics::kDefaultRaycastLayers, hit))
                    points.push_back(hit.point);
            }
    return points;
}

TEST(LevelEdges, NoLevelLetsTheHeroWalkOffItsFloorIntoTheVoid) {
    BootWorld boot;
    HALVEX_NEED_CONTENT(boot);
    boot.Load([](DataManager& dm) { dm.checkUpgradeURL = "http://127.0.0.1:9/"; });
    boot.world.Step();
    std::vector<std::string> scenes{"Wave Terrain"};
    for (const auto& chapter : boot.dm().data->chapters)
        for (const auto& level : chapter->levels) scenes.push_back(level->levelName);
    for (const std::string& name : scenes) {
        SCOPED_TRACE(name);
        boot.world.LoadScene(name);
        boot.world.Step();
        ASSERT_EQ(boot.scene(), name);
        const auto edges =
            boot.world.GetService<engine::NavMeshService>().BorderEdges(HeroGround(boot.contentDir, name));
        EXPECT_FALSE(edges.empty()) << "no navmesh where the hero goes";
        std::ostringstream holes;
        int count = 0;
        for (const auto& e : edges) {
            const float length = Vector3::Distance(e.from, e.to);
            const int samples = std::max(1, static_cast<int>(std::ceil(length / kSampleStep)));
            for (int i = 0; i < samples; ++i) {
                const Vector3 p = Vector3::Lerp(e.from, e.to, (i + 0.5f) / static_cast<float>(samples));
                if (!Bottomless(p, e.outward)) continue;
                if (count++ < 20)
                    holes << " (" << p.x << ", " << p.y << ", " << p.z << ") going (" << e.outward.x << ", "
                          << e.outward.z << ")";
            }
        }
        EXPECT_EQ(count, 0) << "edges with nothing beyond them:" << holes.str();
    }
}

}  // namespace
}  // namespace Halvex::v1::Managers::test

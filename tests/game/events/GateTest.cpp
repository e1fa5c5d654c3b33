/*
 * Walks first a crate and then the hero into a gate, and checks that only the hero causes the
 * coins to be saved and the menu scene to load. The save file is read back from disk each time, so
 * the in-memory count can't hide a missing write.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "game/events/Gate.h"
#include "tests/game/characters/HeroTestSupport.h"

namespace Halvex::v1::test {
namespace {

TEST(Gate, TheHeroWalkingInWritesTheCoinsEarnedAndHeadsForTheMenu) {
    HeroWorld h;
    engine::GameObject* loading = h.world.NewObject("SimpleLoading", h.world.activeScene(), h.ui->transform());
    loading->SetActive(false);
    h.ui->mainMenuUI.simpleLoading = loading;
    engine::GameObject* gate = Box(h.world, "Gate", {0, 1, 8}, {3, 3, 1}, true);
    h.world.AddComponentDormant(gate, engine::TypeOf<Events::Gate>());
    engine::GameObject* crate = Box(h.world, "Crate", {0, 1, 12}, {1, 1, 1});
    auto* body = h.world.AddComponentDormant<engine::Rigidbody>(crate);
    // Gravity does not move a kinematic body, so the crate stays where the test puts it.
    body->isKinematic = true;
    h.pending.push_back(gate);
    h.pending.push_back(crate);
    // A stand-in menu scene: a load that failed would take the loading indicator down again.
    h.world.sceneExists = [](const std::string& name) { return name == "MainMenu"; };
    h.world.sceneBuilder = [](engine::World&, const std::string&, engine::Scene&) {};
    // Sampled inside the scene-change callback, because the indicator belongs to the level being
    // left.
    bool loadingOnArrival = false;
    h.world.OnActiveSceneChanged(nullptr, [&](const std::string&, const std::string& to) {
        if (to == "MainMenu") loadingOnArrival = loading->activeSelf();
    });
    h.Start();
    h.Steps(30);
    const int saved = Managers::test::ReadSave(h.dir.File("save.QK")).playerProperties->coin;
    // Only the count in memory changes here; the file keeps the old number until the gate writes
    // it.
    h.props().coin = saved + 345;  // picked up in the arena

    crate->transform()->SetPosition({0, 1, 8});  // anything else passing through is ignored
    h.Steps(2);
    EXPECT_EQ(Managers::test::ReadSave(h.dir.File("save.QK")).playerProperties->coin, saved);
    EXPECT_FALSE(loading->activeSelf());

    h.heroObject->transform()->SetPosition({0, 1.1f, 8});
    h.Steps(1);
    EXPECT_EQ(Managers::test::ReadSave(h.dir.File("save.QK")).playerProperties->coin, saved + 345);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "MainMenu");
    EXPECT_TRUE(loadingOnArrival) << "the menu was loading";
}

}  // namespace
}  // namespace Halvex::v1::test

#include <gtest/gtest.h>

#include "engine/media/AudioSource.h"
#include "tests/game/characters/HeroTestSupport.h"

namespace Halvex::v1::test {
namespace {

TEST(GameManager, StartHandsTheHeroToTheHudAndHidesTheLoadingScreen) {
    HeroWorld h;
    engine::GameObject* loading = h.world.NewObject("Loading", h.world.activeScene(), h.ui->transform());
    engine::GameObject* stick = h.world.NewObject("StickIcon", h.world.activeScene(), h.ui->transform());
    h.ui->loadingUI.UI = loading;
    h.ui->gameUI.stickIcon = stick;
    h.ui->gameUI.UI->SetActive(false);
    h.Start();
    EXPECT_EQ(Managers::GameManager::instance.get(), h.gm);
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_FALSE(stick->activeSelf());
    EXPECT_TRUE(h.ui->gameUI.UI->activeSelf());
    EXPECT_EQ(h.gm->initialCoin, 2300);
    // The HUD's attack button now reaches this hero.
    h.ui->PlayerAttackInput();
    EXPECT_EQ(h.hero->state, State::Attacking);
}

TEST(GameManager, TheMusicSwitchAppliesToTheSoundSourcesPresentAtStart) {
    for (bool music : {false, true}) {
        SCOPED_TRACE(music);
        auto data = HeroData();
        data->music = music;
        HeroWorld h(data);
        engine::GameObject* speaker = h.world.NewObject("Speaker", h.world.activeScene());
        auto* source = static_cast<engine::AudioSource*>(
            h.world.AddComponentDormant(speaker, engine::TypeOf<engine::AudioSource>()));
        h.pending.push_back(speaker);
        h.Start();
        EXPECT_EQ(source->enabled(), music);
        engine::GameObject* later = engine::GameObject::Create("Later");
        EXPECT_TRUE(later->AddComponent<engine::AudioSource>()->enabled());
        h.Steps(2);
        EXPECT_TRUE(later->GetComponent<engine::AudioSource>()->enabled());
    }
}

TEST(GameManager, SpawnPlayerCopiesTheRegisteredHeroAtTheSpawnPoint) {
    HeroWorld h;
    engine::GameObject* point = h.world.NewObject("Spawn", h.world.activeScene());
    point->transform()->SetPositionAndRotation({5, 0, 6}, engine::Quaternion::Euler(0, 90, 0));
    h.pending.push_back(point);
    h.Start();
    h.gm->PlayerSpawnPoint = point->transform();
    h.gm->SpawnPlayer();  // no "Player" entry: nothing
    engine::GameObject* hero = h.world.NewTemplate("HeroTemplate");
    h.prefabs->prefabs = {{"Player", hero}};
    h.gm->SpawnPlayer();
    engine::GameObject* copy = engine::GameObject::Find("HeroTemplate(Clone)");
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->transform()->position() == engine::Vector3(5, 0, 6));
    EXPECT_NEAR(copy->transform()->eulerAngles().y, 90, 1e-3);
}

}  // namespace
}  // namespace Halvex::v1::test

/*
 * Runs the game manager inside a small hero world and checks what a level's start does to the HUD,
 * the loading screen, the opening cinematic and the sound sources, and how a hero is spawned from
 * a registered prefab. Objects and data that the start must see are put in place before Start is
 * called. Steps then advances the world by frames, 60 to the second, so waits are written as frame
 * counts. The attack button doubles as a probe that the HUD reaches the hero.
 */
#include <gtest/gtest.h>

#include "engine/media/AudioSource.h"
#include "engine/media/VideoClip.h"
#include "engine/media/VideoPlayer.h"
#include "tests/game/characters/HeroTestSupport.h"

namespace Halvex::v1::test {
namespace {

TEST(GameManager, StartHandsTheHeroToTheHudAndHidesTheLoadingScreen) {
    HeroWorld h;
    engine::GameObject* loading = h.world.NewObject("Loading", h.world.activeScene(), h.ui->transform());
    engine::GameObject* stick = h.world.NewObject("StickIcon", h.world.activeScene(), h.ui->transform());
    h.ui->loadingUI.UI = loading;
    h.ui->gameUI.stickIcon = stick;
    // Switched off beforehand, so finding it active after Start shows that starting turned it on.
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

// The opening cinematic plays on the UI manager's cinematic panel over the HUD; the clip's end
// and the skip button both give the HUD back, and the loading screen goes once it is prepared.
TEST(GameManager, TheOpeningCinematicGivesTheHudBackWhenItEndsOrIsSkipped) {
    // Each pass builds its own world, so the skipped run inherits nothing from the full one.
    for (bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "to its end");
        HeroWorld h;
        engine::GameObject* loading = h.world.NewObject("Loading", h.world.activeScene(), h.ui->transform());
        engine::GameObject* panel = h.world.NewObject("Cinematic", h.world.activeScene(), h.ui->transform());
        panel->SetActive(false);
        h.ui->loadingUI.UI = loading;
        h.ui->cinameticUI.UI = panel;
        auto* video = h.world.AddComponentDormant<engine::VideoPlayer>(panel);
        video->playOnAwake = false;
        h.ui->cinameticUI.videoPlayer = video;
        auto clip = std::make_shared<engine::VideoClip>();
        clip->length = 1;
        h.gm->cinematicClip = clip;
        h.Start();
        EXPECT_TRUE(panel->activeSelf());
        h.Steps(2);
        EXPECT_TRUE(video->isPlaying());
        EXPECT_FALSE(loading->activeSelf());
        if (skip) {
            h.ui->SkipCinematicVideo();
        } else {
            // With the two steps above this makes 62 frames, just past the clip's one second (60
            // frames).
            h.Steps(60);
        }
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_TRUE(h.ui->gameUI.UI->activeSelf());
        // The HUD works: its attack button reaches the hero.
        h.ui->PlayerAttackInput();
        EXPECT_EQ(h.hero->state, State::Attacking);
    }
}

TEST(GameManager, ACinematicThatCannotBePreparedDoesNotHoldTheLevel) {
    HeroWorld h;
    engine::GameObject* loading = h.world.NewObject("Loading", h.world.activeScene(), h.ui->transform());
    engine::GameObject* panel = h.world.NewObject("Cinematic", h.world.activeScene(), h.ui->transform());
    panel->SetActive(false);
    h.ui->loadingUI.UI = loading;
    h.ui->cinameticUI.UI = panel;
    auto* video = h.world.AddComponentDormant<engine::VideoPlayer>(panel);
    h.ui->cinameticUI.videoPlayer = video;
    auto clip = std::make_shared<engine::VideoClip>();
    clip->path = h.dir.File("missing.webm");
    clip->length = 1;
    h.gm->cinematicClip = clip;
    // The switch is static and outlives this world, so it is turned off again below, ahead of the
    // last checks. It has to be on before Start, which sets the cinematic going.
    engine::VideoPlayer::SetDecoding(true);
    h.Start();
    // 298 steps in, the loading screen must still be up; two more make 300, or five seconds, by
    // which time the wait has been given up.
    h.Steps(60 * 5 - 2);
    EXPECT_TRUE(loading->activeSelf());
    h.Steps(2);
    engine::VideoPlayer::SetDecoding(false);
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(h.ui->gameUI.UI->activeSelf());
}

TEST(GameManager, TheMusicSwitchAppliesToTheSoundSourcesPresentAtStart) {
    for (bool music : {false, true}) {
        SCOPED_TRACE(music);
        // The setting goes into the data before the world is built from it, so Start already sees
        // it.
        auto data = HeroData();
        data->music = music;
        HeroWorld h(data);
        engine::GameObject* speaker = h.world.NewObject("Speaker", h.world.activeScene());
        auto* source = h.world.AddComponentDormant<engine::AudioSource>(speaker);
        h.pending.push_back(speaker);
        h.Start();
        EXPECT_EQ(source->enabled(), music);
        // Made after Start, this source stays enabled even with music off: the switch is applied
        // once to what exists then, and the two further steps show that no later frame catches up.
        engine::GameObject* later = engine::GameObject::Create("Later");
        EXPECT_TRUE(later->AddComponent<engine::AudioSource>()->enabled());
        h.Steps(2);
        EXPECT_TRUE(later->GetComponent<engine::AudioSource>()->enabled());
    }
}

TEST(GameManager, SpawnPlayerCopiesTheRegisteredHeroAtTheSpawnPoint) {
    HeroWorld h;
    engine::GameObject* point = h.world.NewObject("Spawn", h.world.activeScene());
    // The quarter turn lets the test tell a copied rotation from a default one.
    point->transform()->SetPositionAndRotation({5, 0, 6}, engine::Quaternion::Euler(0, 90, 0));
    h.pending.push_back(point);
    h.Start();
    h.gm->PlayerSpawnPoint = point->transform();
    h.gm->SpawnPlayer();  // no "Player" entry: nothing
    engine::GameObject* hero = h.world.NewTemplate("HeroTemplate");
    h.prefabs->prefabs = {{"Player", hero}};
    h.gm->SpawnPlayer();
    // The copy carries the "(Clone)" suffix, so this lookup cannot return the template itself.
    engine::GameObject* copy = engine::GameObject::Find("HeroTemplate(Clone)");
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->transform()->position() == engine::Vector3(5, 0, 6));
    // The angle is worked back from a quaternion, so it gets a tolerance, while the position must
    // match.
    EXPECT_NEAR(copy->transform()->eulerAngles().y, 90, 1e-3);
}

}  // namespace
}  // namespace Halvex::v1::test

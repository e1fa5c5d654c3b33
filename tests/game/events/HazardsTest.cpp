/*
 * Runs the hazards of a level through simulated frames: zones that kill the hero, a swinging
 * blade, a statue that burns in cycles and a drum that takes over the camera when it breaks. Each
 * test builds a fresh world, starts it, sets up its hazard, then moves the hero or deals damage,
 * advances with Steps and reads states, animator parameters and cameras. Steps run at 60 a second,
 * so a delay is checked on the frame before it ends and on the frame it ends. Tests that load
 * animator controllers from the content folder are skipped when that folder is not known.
 */
#include <gtest/gtest.h>

#include "engine/media/Camera.h"
#include "engine/media/ParticleSystem.h"
#include "game/events/DragonEvent.h"
#include "game/events/DrumEvent.h"
#include "game/events/SwingEvent.h"
#include "game/managers/DeadEvent.h"
#include "tests/game/events/PropsTestSupport.h"

namespace Halvex::v1::test {
namespace {

using Events::DragonEvent;
using Events::DrumEvent;
using Events::SwingEvent;
using Managers::DeadEvent;

// The fixture level with the hero's camera animator (left in its action pose) and a respawn
// point off to the side.
class TrapWorld {
public:
    TrapWorld() {
        w.Start();
        engine::GameObject* rig = w.Object("CamRig");
        camAni = AddContentAnimator(rig, "CameraRig");
        // State 1 differs from the 0 that a kill leaves behind, so a test can see that the kill
        // reset the camera animator.
        camAni->SetInteger("State", 1);
        w.h.hero->camAni = camAni;
        respawn = w.Object("Respawn", {5, 0, -3});
    }
    // A kill zone 4 units ahead of the hero.
    DeadEvent* KillZone(DeadEvent::DeadType type, engine::Vector3 at = {0, 1, 4}) {
        // The zone belongs to its game object, so a test that watches for its removal holds it in
        // an engine::Ref instead of this raw pointer. Zones made here share one respawn point
        // unless a test replaces it.
        DeadEvent* zone = w.Zone("KillZone", at)->AddComponent<DeadEvent>();
        zone->deadType = type;
        zone->spawnPoint = respawn->transform();
        return zone;
    }
    Player::State state() const { return w.h.hero->state; }

    EventWorld w;
    engine::Animator* camAni = nullptr;
    engine::GameObject* respawn = nullptr;
};

// Pairs a zone type with the death state the hero must end in.
struct KillCase {
    DeadEvent::DeadType type;
    Player::State death;
};

TEST(DeadEvent, KillsTheHeroTheZonesWayKeepsItsRespawnPointAndHidesTheHud) {
    // The skip returns from the test body, so it has to come before TrapWorld, whose constructor
    // loads a controller from the content folder.
    HALVEX_NEED_CONTENT_ASSETS();
    for (const KillCase& c : {KillCase{DeadEvent::DeadType::normal, Player::State::Dead},
                              KillCase{DeadEvent::DeadType::big, Player::State::SpikeDead}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        TrapWorld t;
        engine::Ref<DeadEvent> zone = t.KillZone(c.type);
        t.w.Steps(2);
        // Idle and a visible HUD at this point show that the later changes come from entering the
        // zone, not from its mere presence.
        ASSERT_EQ(t.state(), Player::State::Idle);
        ASSERT_TRUE(t.w.h.ui->gameUI.UI->activeSelf());

        t.w.HeroAt(0, 4);
        t.w.Steps(1);
        EXPECT_EQ(t.state(), c.death);
        EXPECT_TRUE(t.w.h.gm->deadByTrap);
        EXPECT_EQ(t.w.h.gm->playerRespawnPoint, engine::Vector3(5, 0, -3));
        EXPECT_FALSE(t.w.h.ui->gameUI.UI->activeSelf());
        EXPECT_EQ(t.camAni->GetInteger("State"), 0);
        t.w.Steps(1);
        EXPECT_TRUE(zone) << "a zone without killAfterHit stays";
    }
}

TEST(DeadEvent, KillAfterHitRemovesTheZoneWithItsKill) {
    HALVEX_NEED_CONTENT_ASSETS();
    TrapWorld t;
    // The Ref reads as false once the zone is destroyed, where a raw pointer would be left
    // dangling.
    engine::Ref<DeadEvent> zone = t.KillZone(DeadEvent::DeadType::big);
    zone->killAfterHit = true;
    t.w.HeroAt(0, 4);
    t.w.Steps(1);
    EXPECT_EQ(t.state(), Player::State::SpikeDead);
    EXPECT_FALSE(zone);
}

// A body already lying in one zone is not killed again by another: a second death would raise
// the respawn price twice and move the respawn point.
TEST(DeadEvent, AHeroAlreadyDeadIsNotKilledAgain) {
    HALVEX_NEED_CONTENT_ASSETS();
    TrapWorld t;
    t.KillZone(DeadEvent::DeadType::big);
    // The second zone differs in both death type and respawn point, so a repeated kill would show
    // as Dead instead of SpikeDead, or as a respawn point of (-20, 0, 0).
    DeadEvent* second = t.KillZone(DeadEvent::DeadType::normal, {0, 1, 5.5f});
    second->spawnPoint = t.w.Object("Elsewhere", {-20, 0, 0})->transform();
    t.w.HeroAt(0, 4);
    t.w.Steps(1);
    ASSERT_EQ(t.state(), Player::State::SpikeDead);
    t.w.HeroAt(0, 5.5f);
    t.w.Steps(2);
    EXPECT_EQ(t.state(), Player::State::SpikeDead);
    EXPECT_EQ(t.w.h.gm->playerRespawnPoint, engine::Vector3(5, 0, -3));
}

TEST(SwingEvent, ReleasesTheBladeOnceAndItsKillZoneGoesDurationSecondsLater) {
    HALVEX_NEED_CONTENT_ASSETS();
    TrapWorld t;
    engine::GameObject* blade = t.w.Object("Blade", {20, 0, 0});
    engine::Animator* ani = AddContentAnimator(blade, "SwingBlade");
    // The kill zone sits at x = 20, away from the plate, so the hero who steps on the plate stays
    // Idle.
    engine::Ref<DeadEvent> edge = t.KillZone(DeadEvent::DeadType::normal, {20, 1, 0});
    edge->duration = 1.5f;
    engine::GameObject* plate = t.w.Zone("Plate", {0, 1, 4});
    auto* swing = plate->AddComponent<SwingEvent>();
    swing->ani = ani;
    swing->deadEvent = edge.get();
    t.w.Steps(2);
    EXPECT_EQ(ani->GetInteger("State"), 0);

    t.w.HeroAt(0, 4);
    t.w.Steps(1);  // the release
    EXPECT_EQ(ani->GetInteger("State"), 1);
    EXPECT_FALSE(plate->activeSelf()) << "the release triggers once";
    EXPECT_EQ(t.state(), Player::State::Idle);
    // The step of the release counts as time zero. 1.5 s is 90 steps, so the zone must still exist
    // after 89 and be gone after the 90th.
    t.w.Steps(89);
    EXPECT_TRUE(edge);
    t.w.Steps(1);  // 1.5 s after the release
    EXPECT_FALSE(edge);
}

// With `duration` 1 the statue is quiet for the first second, burns from 1 to 3 s, is quiet
// from 3 to 4 s, burns from 4 to 6 s, and so on; each burn scorches a hero standing in it once.
TEST(DragonEvent, BurnsTwiceAsLongAsItRestsForEver) {
    EventWorld w;
    w.Start();
    engine::GameObject* statue = w.Object("Statue", {0, 0, 6});
    auto* ps = statue->AddComponent<engine::ParticleSystem>();
    engine::GameObject* fire = w.Zone("Fire", {0, 1, 3}, {2, 2, 3});
    auto* dz = fire->AddComponent<Conbact::DamageZone>();
    fire->SetActive(false);
    auto* dragon = statue->AddComponent<DragonEvent>();
    dragon->baseProperties.damage = 60;
    dragon->duration = 1;
    dragon->dz = dz;
    dragon->ps = ps;
    dz->receiverTag = "Player";
    dz->owner = dragon;
    dz->doNotDisable = true;
    w.HeroAt(0, 3);
    w.Steps(1);  // the statue starts: second 0
    // Burns start at frames 60, 240 and 420, and frame 430 is 2 * 180 + 70, ten frames into the
    // third. The hero never leaves the fire, so he is scorched three times and ends at 1000 - 180
    // = 820.
    for (int frame = 0; frame <= 430; ++frame) {
        SCOPED_TRACE(frame);
        const int inCycle = frame % 180;  // frames of one quiet second and two burning ones
        const bool burning = inCycle >= 60;
        ASSERT_EQ(fire->activeSelf(), burning);
        ASSERT_EQ(ps->emission.enabled, burning);
        w.Steps(1);
    }
    EXPECT_FLOAT_EQ(w.h.hero->baseProperties.health, 1000 - 3 * 60);
}

TEST(DrumEvent, ABrokenDrumShowsItsOwnCameraForFourSecondsThenSwitchesOff) {
    HALVEX_NEED_CONTENT_ASSETS();
    EventWorld w;
    w.Start();
    auto* mainCam = w.Object("MainCam", {0, 5, -8})->AddComponent<engine::Camera>();
    engine::GameObject* drumObject = w.Object("Drum", {0, 0, 3});
    engine::Animator* ani = AddContentAnimator(drumObject, "Drum");
    engine::GameObject* shot = w.Object("ShotCam", {3, 3, 0});
    shot->transform()->SetParent(drumObject->transform(), true);
    auto* targetCam = shot->AddComponent<engine::Camera>();
    targetCam->SetEnabled(false);
    auto* drum = drumObject->AddComponent<DrumEvent>();
    drum->baseProperties.health = 40;
    drum->ani = ani;
    drum->targetCam = targetCam;
    drum->mainCam = mainCam;
    w.Steps(2);
    // 40 - 23 leaves 17, so the drum stands; the second hit of 23 is more than what is left and
    // breaks it.
    drum->TakeDamage(23);
    w.Steps(5);
    EXPECT_TRUE(mainCam->enabled()) << "a drum with health left stands";

    drum->TakeDamage(23);
    w.Steps(1);  // breaks
    EXPECT_EQ(ani->GetInteger("State"), 1);
    EXPECT_TRUE(targetCam->enabled());
    EXPECT_FALSE(mainCam->enabled());
    EXPECT_EQ(engine::Camera::main(), targetCam);
    EXPECT_FALSE(w.h.ui->gameUI.UI->activeSelf());
    // 4 s are 240 steps counted from the break, so the shot still holds after 239 and ends on the
    // next one.
    w.Steps(239);
    EXPECT_TRUE(drumObject->activeSelf());
    EXPECT_FALSE(mainCam->enabled());
    w.Steps(1);  // 4 s after the break
    EXPECT_FALSE(drumObject->activeSelf());
    EXPECT_TRUE(mainCam->enabled());
    EXPECT_FALSE(targetCam->enabled());
    EXPECT_TRUE(w.h.ui->gameUI.UI->activeSelf());
    // 300 steps outlast another full shot of 240, so a shot still running from a later frame would
    // have changed the cameras by now.
    w.Steps(300);
    EXPECT_TRUE(mainCam->enabled()) << "the shots started on later frames ended with the drum";
}

}  // namespace
}  // namespace Halvex::v1::test

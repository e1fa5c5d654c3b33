// The Payit fight: the intro chain, the crossbow threshold and knock-down cycle, attack rolls,
// falling spikes, creep waves and the rewards.
#include <gtest/gtest.h>

#include "game/ai/PayitAI.h"
#include "game/ai/PayitBossEvent.h"
#include "game/combat/CrossBowHandaler.h"
#include "game/combat/FallingSpikes.h"
#include "tests/game/ai/BossTestSupport.h"

namespace Halvex::v1::test {
namespace {

using AI::PayitAI;
using BossState = AI::BossBaseAI::State;

// Sets up the boss with its two paths, its cameras and one crossbow per path. Clip-end events such
// as Exitjump() are called by the tests themselves, so the order of those calls stands in for the
// animation.
class PayitWorld : public BossWorld {
public:
    PayitWorld() {
        engine::GameObject* b = world.NewObject("Payit", world.activeScene());
        b->transform()->SetPosition({0, 1.1f, 24});
        boss = world.AddComponentDormant<PayitAI>(b);
        boss->maxHealth = 1000;
        boss->baseProperties.health = 1000;
        boss->baseProperties.damage = 30;
        // This counts bolts, not damage: each bolt on the path takes 1 from it and 100 from
        // health. Five bolts use it up with 500 of the 1000 health left, so the knock-down comes
        // before death.
        boss->threadHoldHealth = 5;
        boss->attackDelay = 10;
        for (int i = 0; i < 4; ++i) {
            // Waypoints 0 to 3 lie at z = 40, 34, 28 and 22. The paths differ only in x, -8 for A
            // and 8 for B, which lets a test tell from a position which one is in use.
            boss->pathA.emplace_back(Point("A" + std::to_string(i), {-8, 1.1f, 40.0f - 6 * i}));
            boss->pathB.emplace_back(Point("B" + std::to_string(i), {8, 1.1f, 40.0f - 6 * i}));
        }
        boss->cam1 = cam1 = Camera("Cam1");
        boss->cam2 = cam2 = Camera("Cam2");
        boss->playerCam = mainCam;
        boss->introCamera = introCam = Camera("IntroCam");
        boss->deadcamera = deadCam = Camera("DeadCam");
        blocker = world.NewObject("Blocker", world.activeScene());
        blocker->SetActive(false);
        boss->blocker = blocker;
        boss->intro1 = "first";
        boss->intro2 = "second";
        boss->endMessage = "the end";
        pending.push_back(b);
        pending.push_back(blocker);
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* bow = world.NewObject("Bow" + std::to_string(i + 1), world.activeScene());
            bows[i] = world.AddComponentDormant<Conbact::CrossBowHandaler>(bow);
            // The bow's effectPosition must match the boss's position (1 or 2) for its bolt to
            // count, so bows[0] covers path 1 and bows[1] covers path 2.
            bows[i]->effectPosition = i + 1;
            pending.push_back(bow);
        }
    }

    // The fight right after the intro, with the boss standing at waypoint 3 of its path.
    void Begin() {
        // ExitIntro() puts the boss in Jump, StartJumpEvent() sets it moving, and 12 steps let it
        // reach waypoint 3 before Exitjump() lands it. Landing sooner would leave it short of
        // where the later tests expect it.
        boss->ExitIntro();
        boss->StartJumpEvent();
        Steps(12);
        boss->Exitjump();
        Steps(1);
    }

    // The bolt of the crossbow covering `path`, at its firing moment.
    void Fire(int path) {
        bows[path - 1]->ExitAction();
        bows[path - 1]->LaunchedEvent();
    }
    int OtherPath() const { return boss->position == 1 ? 2 : 1; }

    PayitAI* boss = nullptr;
    engine::Camera* cam1 = nullptr;
    engine::Camera* cam2 = nullptr;
    engine::Camera* introCam = nullptr;
    engine::Camera* deadCam = nullptr;
    engine::GameObject* blocker = nullptr;
    Conbact::CrossBowHandaler* bows[2] = {};
};

TEST(PayitAI, TheIntroChainsItsClipsAndHandsTheViewBack) {
    PayitWorld w;
    auto* trigger = w.Trigger<Events::PayitBossEvent>(w.heroObject->transform()->position());
    // The volume sits on the hero, so it fires within the first step; the boss therefore has to be
    // linked before Start().
    trigger->payitAI = w.boss;
    engine::GameObject* volume = trigger->gameObject();
    w.Start();
    w.Steps(1);
    EXPECT_EQ(w.gm->boss.get(), nullptr) << "registered only once the fight begins";
    ASSERT_FALSE(volume->activeSelf());
    EXPECT_EQ(w.boss->AIState(), BossState::Intro);
    EXPECT_TRUE(w.introCam->enabled());
    EXPECT_FALSE(w.mainCam->enabled());
    EXPECT_FALSE(w.HudShown());
    w.boss->ExitJump0Event();
    w.boss->ExitWalk0Event();
    EXPECT_FALSE(w.boss->startMove);
    EXPECT_TRUE(w.ui->gameUI.bossIntroUI->activeSelf());
    EXPECT_EQ(w.ui->gameUI.bossIntroText->text, "first");
    // The second message replaces the first after 4 s, which is 240 steps; the extra one takes the
    // test past that point.
    w.Steps(241);
    EXPECT_EQ(w.ui->gameUI.bossIntroText->text, "second");
    // The end of this clip closes the intro. Registration, the jump, the blocker, the cameras and
    // the HUD are all checked without another step, so they must change inside the call.
    w.boss->ExitIdle0Event();
    EXPECT_EQ(w.gm->boss.get(), w.boss);
    EXPECT_EQ(w.boss->AIState(), BossState::Jump);
    EXPECT_TRUE(w.blocker->activeSelf());
    EXPECT_TRUE(w.mainCam->enabled());
    EXPECT_FALSE(w.introCam->enabled());
    EXPECT_TRUE(w.HudShown());
    EXPECT_FALSE(w.ui->gameUI.bossIntroUI->activeSelf());
    EXPECT_TRUE(w.ui->gameUI.bossUI->activeSelf());
}

TEST(PayitAI, BoltsOffThePathOrDuringTheFallBackDoNothing) {
    PayitWorld w;
    w.Start();
    w.Begin();
    w.Fire(w.OtherPath());
    EXPECT_FLOAT_EQ(w.boss->baseProperties.health, 1000);
    EXPECT_FLOAT_EQ(w.boss->threadHoldHealth, 5);
    w.Fire(w.boss->position);
    EXPECT_FLOAT_EQ(w.boss->baseProperties.health, 900);
    EXPECT_FLOAT_EQ(w.boss->threadHoldHealth, 4);
    // Set by hand to imitate the fall back. Even a bolt on the right path must then leave both
    // health and threshold alone.
    w.boss->drop = true;
    w.Fire(w.boss->position);
    EXPECT_FLOAT_EQ(w.boss->baseProperties.health, 900);
    EXPECT_FLOAT_EQ(w.boss->threadHoldHealth, 4);
}

TEST(PayitAI, TheFirstBoltPlaysTheHitShotAndLaterOnesOnlyTheHitReaction) {
    PayitWorld w;
    w.Start();
    w.Begin();
    // The hit shot has one camera per path: cam1 for position 1 and cam2 for position 2.
    engine::Camera* shot = w.boss->position == 1 ? w.cam1 : w.cam2;
    w.Fire(w.boss->position);
    EXPECT_TRUE(w.boss->hitting);
    EXPECT_TRUE(shot->enabled());
    EXPECT_FALSE(w.mainCam->enabled());
    EXPECT_TRUE(w.hero->miss);
    // Ends the shot by handing the view back and clearing the hero's protection. The next bolt
    // then counts as a later one and must leave the cameras alone.
    w.boss->ExitFirstHitEvent();
    EXPECT_TRUE(w.mainCam->enabled());
    EXPECT_FALSE(shot->enabled());
    EXPECT_FALSE(w.hero->miss);
    w.Fire(w.boss->position);
    EXPECT_TRUE(w.boss->hitting);
    EXPECT_FALSE(shot->enabled());
    EXPECT_TRUE(w.mainCam->enabled());
}

TEST(PayitAI, FiveBoltsKnockItBackToTheStartOfItsPathWhereItLiesStunned) {
    PayitWorld w;
    w.Start();
    w.Begin();
    ASSERT_EQ(w.boss->transform()->position(), w.boss->SelectedPath()[3]->position());
    // Each bolt is followed by the end of its hit reaction, as in play. Health goes from 1000 to
    // 500 while the threshold goes from 5 to 0, and the last bolt sets hit.
    for (int i = 0; i < 5; ++i) {
        w.Fire(w.boss->position);
        w.boss->ExitFirstHitEvent();
    }
    EXPECT_TRUE(w.boss->hit);
    // The bolt only sets hit; the boss turns it into drop and a new jump on its next step.
    w.Steps(1);
    EXPECT_TRUE(w.boss->drop);
    EXPECT_EQ(w.boss->AIState(), BossState::Jump);
    w.boss->StartJumpEvent();
    w.Steps(20);
    EXPECT_EQ(w.boss->transform()->position(), w.boss->SelectedPath()[0]->position());
    // The same landing call has two outcomes: with drop set it leads to Stun, and without it, as
    // after the second jump below, to Idle.
    w.boss->Exitjump();
    EXPECT_EQ(w.boss->AIState(), BossState::Stun);
    EXPECT_FALSE(w.boss->hit);
    w.Steps(10);
    const float health = w.boss->baseProperties.health;
    w.Fire(w.boss->position);
    EXPECT_FLOAT_EQ(w.boss->baseProperties.health, health) << "ignored while stunned after the fall";
    EXPECT_EQ(w.boss->AIState(), BossState::Stun);
    // Recovery clears drop and refills the threshold to 5 before the boss jumps forward again, so
    // bolts count once more and the cycle can repeat.
    w.boss->ExitStun();
    EXPECT_FALSE(w.boss->drop);
    EXPECT_FLOAT_EQ(w.boss->threadHoldHealth, 5);
    EXPECT_EQ(w.boss->AIState(), BossState::Jump);
    w.boss->StartJumpEvent();
    w.Steps(30);
    w.boss->Exitjump();
    EXPECT_EQ(w.boss->AIState(), BossState::Idle);
    EXPECT_EQ(w.boss->transform()->position(), w.boss->SelectedPath()[3]->position());
    // Ties position to the path actually selected: 1 must mean path A at x = -8, anything else
    // path B at x = 8.
    EXPECT_EQ(w.boss->SelectedPath()[0]->position().x, w.boss->position == 1 ? -8 : 8);
}

TEST(PayitAI, RollsEveryAttackDelayPlusOneFramesAndSpikesLandWhereTheHeroStood) {
    PayitWorld w;
    w.prefabs->fallingSprite = w.world.NewTemplate("Spikes");
    w.world.AddComponentDormant(w.prefabs->fallingSprite.get(), engine::TypeOf<Conbact::FallingSpikes>());
    w.Start();
    w.Begin();
    std::vector<int64_t> rolls;
    engine::Ref<Conbact::FallingSpikes> first;
    engine::Vector3 firstAt;
    for (int i = 0; i < 120; ++i) {
        w.Steps(1);
        // A counter of 0 marks the frame of a roll. With attackDelay 10 it counts through ten more
        // frames before the next, hence the spacing of 11.
        if (w.boss->AttackCounter() == 0) rolls.push_back(w.world.frameCount());
        if (w.boss->AIState() == BossState::Attack) {
            std::vector<Conbact::FallingSpikes*> spikes = engine::Object::FindObjectsOfType<Conbact::FallingSpikes>();
            ASSERT_FALSE(spikes.empty());
            // Compared before the hero is moved at the bottom of the loop; afterwards the two
            // positions would differ by 0.05. The newest spikes are taken to be the last ones
            // found.
            EXPECT_EQ(spikes.back()->transform()->position(), w.heroObject->transform()->position());
            if (!first) {
                first = spikes.back();
                firstAt = first->transform()->position();
            }
            // Ends the attack in the frame it began, so attacking rolls and idle rolls are
            // expected to keep the same spacing.
            w.boss->ExitAttack();
        }
        // The hero drifts a little on every pass, so spikes that followed him would no longer
        // match firstAt at the end.
        w.heroObject->transform()->SetPosition(w.heroObject->transform()->position() + engine::Vector3{0.05f, 0, 0});
    }
    ASSERT_GE(rolls.size(), 5u);
    for (size_t i = 1; i < rolls.size(); ++i) EXPECT_EQ(rolls[i] - rolls[i - 1], 11);
    ASSERT_TRUE(first) << "half the rolls attack";
    EXPECT_EQ(first->transform()->position(), firstAt) << "the spikes stay where the hero stood";
}

TEST(PayitAI, ANewWaveStartsFiveSecondsAfterTheLastCreepDied) {
    PayitWorld w;
    for (const char* point : {"S1", "S2"}) {
        PayitAI::Creep c;
        c.prefab = w.minion;
        c.baseDamage = 7;
        c.spawnPoint = w.Point(point, {3, 1.1f, 30});
        w.boss->creeps.push_back(c);
    }
    w.Start();
    w.boss->ExitIntro();
    // Creeps come 2 s apart: one is out after 121 steps, and the second after 241.
    w.Steps(121);
    ASSERT_EQ(w.boss->spawnedAI.size(), 1u);
    EXPECT_EQ(w.boss->spawnedAI[0]->baseProperties.damage, 7);
    w.Steps(120);
    ASSERT_EQ(w.boss->spawnedAI.size(), 2u);
    EXPECT_EQ(w.boss->spawnedEnemyCount, 2);
    w.Steps(240);
    EXPECT_EQ(w.boss->spawnedAI.size(), 2u) << "one wave only until its creeps are dead";
    // The loop runs over a copy because a dying creep leaves spawnedAI, which would invalidate
    // iterators into the original.
    for (const auto& c : std::vector<engine::Ref<AI::BaseAI>>(w.boss->spawnedAI))
        static_cast<AI::MeleeAI*>(c.get())->ExitDeadEvent();
    EXPECT_EQ(w.boss->spawnedEnemyCount, 0);
    EXPECT_EQ(w.boss->SpawnedCreep(), 0);
    // 5 s of rest and 2 s to the first creep make 420 steps. Nothing may appear by 418, and the
    // creep must be there by 421, so the delay is pinned to within three frames.
    w.Steps(60 * 7 - 2);
    EXPECT_TRUE(w.boss->spawnedAI.empty());
    w.Steps(3);
    EXPECT_EQ(w.boss->spawnedAI.size(), 1u) << "the first creep again, 5 + 2 s later";
}

TEST(PayitAI, DeathPlaysItsSceneAndTheRewardsGoToTheHero) {
    PayitWorld w;
    w.boss->deadPosition = w.Point("DeadAt", {0, 1.1f, 50});
    w.Start();
    w.Begin();
    // A bolt takes 100, so 50 is less than one hit and the next bolt kills.
    w.boss->baseProperties.health = 50;
    // Marks the first-hit shot as already played; otherwise this bolt would be the first and would
    // bring its own camera change into the death scene.
    w.boss->hitFirst = true;
    const int coin = w.props().coin;
    w.Fire(w.boss->position);
    EXPECT_EQ(w.boss->AIState(), BossState::Dead);
    w.Steps(19);
    EXPECT_TRUE(w.deadCam->enabled());
    EXPECT_FALSE(w.mainCam->enabled());
    EXPECT_FALSE(w.blocker->activeSelf());
    EXPECT_EQ(w.boss->transform()->position(), w.boss->deadPosition->position());
    w.boss->ExitJump1Event();
    EXPECT_EQ(w.ui->gameUI.bossIntroText->text, "the end");
    // Starts the walk off. The position is read right after it so that the following ten steps
    // show movement in z alone.
    w.boss->ExitIdle1Event();
    const engine::Vector3 before = w.boss->transform()->position();
    w.Steps(10);
    EXPECT_GT(w.boss->transform()->position().z, before.z) << "walking off";
    // Pays the rewards, unregisters and switches off the boss, and returns the view and the HUD,
    // all within the call.
    w.boss->ExitDead();
    EXPECT_EQ(w.props().coin, coin + 200);
    EXPECT_EQ(w.hero->totalExp, 200);
    EXPECT_EQ(w.gm->boss.get(), nullptr);
    EXPECT_FALSE(w.boss->gameObject()->activeSelf());
    EXPECT_TRUE(w.mainCam->enabled());
    EXPECT_FALSE(w.deadCam->enabled());
    EXPECT_TRUE(w.HudShown());
}

}  // namespace
}  // namespace Halvex::v1::test

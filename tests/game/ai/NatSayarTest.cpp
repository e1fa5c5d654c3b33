// The NatSayar fight: intro timings, damage and invulnerability, the attack sequence, heals,
// summons, the first-totem cut-scene and the rewards.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioService.h"
#include "engine/media/AudioSource.h"
#include "game/ai/NatSayarAI.h"
#include "game/ai/NatSayarEvent.h"
#include "game/ai/RitualTotem.h"
#include "tests/game/ai/BossTestSupport.h"

namespace Halvex::v1::test {
namespace {

using AI::NatSayarAI;
using AI::RitualTotem;
using BossState = AI::BossBaseAI::State;

// Adds one boss and a row of totems to BossWorld. Components are added dormant and their objects
// queued in pending, so a test can still change fields before it calls Start().
class NatSayarWorld : public BossWorld {
public:
    // The default offset of 20 keeps the hero well outside attackDistance 3. Tests that need an
    // attack or a heal at once pass {0, 0, 2}, which lies within both 3 and healDistance 4.
    explicit NatSayarWorld(int totemCount = 2, engine::Vector3 bossOffset = {0, 0, 20}) {
        engine::GameObject* b = world.NewObject("NatSayar", world.activeScene());
        b->tag = "Enemy";
        b->transform()->SetPosition(heroObject->transform()->position() + bossOffset);
        boss = world.AddComponentDormant<NatSayarAI>(b);
        boss->maxHealth = 1000;
        boss->baseProperties.health = 1000;
        boss->attackDistance = 3;
        boss->healDistance = 4;
        boss->attackWaitDuration = 1;
        boss->healthPercentage = 30;
        // A scaleState of n uses entry n - 1: the first broken totem makes it 2 and the boss ends
        // at entry 1 (2.5), the second makes it 3 and the boss ends at entry 2 (3).
        boss->sizeFactor = {{2, 2, 2}, {2.5f, 2.5f, 2.5f}, {3, 3, 3}, {4, 4, 4}, {3.5f, 3.5f, 3.5f}};
        boss->miniEnemies = {minion};
        boss->curMaterial = engine::Material::Create("NatSayar");
        blocker = world.NewObject("Blocker", world.activeScene());
        blocker->SetActive(false);
        boss->blocker = blocker;
        boss->bossCamera = bossCam = Camera("BossCam");
        boss->playerCamera = mainCam;
        boss->hitPos = Point("HitPos", {0, 1.1f, 40});
        pending.push_back(b);
        pending.push_back(blocker);
        for (int i = 0; i < totemCount; ++i) {
            engine::GameObject* t = Box(world, "Totem" + std::to_string(i), {-10.0f + 20.0f * i, 1, 10}, {1, 2, 1});
            t->tag = "Enemy";
            auto* totem = world.AddComponentDormant<RitualTotem>(t);
            // A hit of 10 takes this exactly to zero, which is enough to break the totem.
            totem->baseProperties.health = 10;
            totem->enebleTimer = 1;
            engine::GameObject* shield = world.NewObject("Shield", world.activeScene(), t->transform());
            shield->SetActive(false);
            totem->shield = shield;
            boss->totems.emplace_back(totem);
            // These are plain pointers, which do not turn false as an engine::Ref does when the
            // totem is destroyed, so use them only while the totem stands.
            totems.push_back(totem);
            pending.push_back(t);
        }
    }

    // The fight as it stands 8 s after the trigger, without waiting for the intro.
    void Begin() {
        // The trigger normally registers the boss with the game manager. Skipping the intro means
        // doing it by hand, together with the ready flag.
        gm->boss = boss;
        boss->ready = true;
        boss->SetAIState(BossState::SpawnningMiniEnemy);
    }

    NatSayarAI* boss = nullptr;
    engine::Camera* bossCam = nullptr;
    engine::GameObject* blocker = nullptr;
    std::vector<RitualTotem*> totems;
};

TEST(NatSayarAI, TriggerStartsTheIntroWithAuraArenaAndFightAtThreeFourAndEightSeconds) {
    NatSayarWorld w;
    auto* trigger = w.Trigger<Events::NatSayarEvent>(w.heroObject->transform()->position());
    trigger->boss = w.boss;
    engine::GameObject* volume = trigger->gameObject();
    w.Start();
    w.Steps(2);
    ASSERT_FALSE(volume->activeSelf()) << "the volume fires once";
    EXPECT_EQ(w.gm->boss.get(), w.boss);
    const engine::Vector3 dormantScale = w.boss->transform()->localScale();
    // The world advances 60 steps a second. With the 2 steps above this makes 247, about 4.1 s:
    // past the closing of the arena but well short of the fight.
    w.Steps(60 * 4 + 5);
    EXPECT_TRUE(w.blocker->activeSelf()) << "the arena is closed at 4 s";
    EXPECT_TRUE(w.boss->initial);
    EXPECT_GT(w.boss->transform()->localScale().x, dormantScale.x) << "and the boss grows";
    EXPECT_FALSE(w.boss->ready);
    w.Steps(60 * 4);
    EXPECT_TRUE(w.boss->ready);
    EXPECT_FALSE(w.boss->initial);
    EXPECT_EQ(w.boss->AIState(), BossState::SpawnningMiniEnemy) << "the fight opens with a summoning";
    EXPECT_TRUE(w.ui->gameUI.bossUI->activeSelf());
}

// TakeDamage multiplies the hit by scaleState, so 10 leaves 990 at step 1 and 970 at step 3. Each
// value gets a fresh world, which keeps the first hit out of the second sum.
TEST(NatSayarAI, DamageIsMultipliedByTheSizeStep) {
    for (int scaleState : {1, 3}) {
        SCOPED_TRACE(scaleState);
        NatSayarWorld w;
        w.Start();
        w.Begin();
        w.boss->scaleState = scaleState;
        w.boss->TakeDamage(10);
        EXPECT_FLOAT_EQ(w.boss->baseProperties.health, 1000 - 10 * scaleState);
    }
}

TEST(NatSayarAI, BelowTheThresholdOnlyFallsOnceEveryTotemIsGone) {
    NatSayarWorld w;
    w.Start();
    w.Begin();
    w.boss->baseProperties.health = 299;  // 30 % of 1000 is 300
    // The protection is expected from the boss's own update, so a step must pass between lowering
    // the health and reading miss.
    w.Steps(1);
    EXPECT_TRUE(w.boss->miss);
    w.boss->TakeDamage(100);
    EXPECT_FLOAT_EQ(w.boss->baseProperties.health, 299);
    for (RitualTotem* t : w.totems) t->TakeDamage(100);
    w.Steps(60 * 4);  // destroyed, and the first-totem shot over
    ASSERT_TRUE(w.boss->StandingTotems().empty());
    EXPECT_FALSE(w.boss->miss);
    w.boss->TakeDamage(100);  // × 3 after two totems
    w.Steps(2);
    // Two broken totems put scaleState at 3, so the hit is worth 300 against the 299 left. Health
    // has to read 0, not -1.
    EXPECT_FLOAT_EQ(w.boss->baseProperties.health, 0);
    EXPECT_EQ(w.boss->AIState(), BossState::Dead);
}

// With no totems there is nothing to heal from, so a heal roll must leave healing false and the
// attack order undisturbed.
TEST(NatSayarAI, AttacksAlternateAndAHealRollWithoutTotemsIsAnOrdinaryTurn) {
    NatSayarWorld w(0, {0, 0, 2});
    w.Start();
    w.Begin();
    w.boss->spawnedEnemyCount = 1;  // minions alive: no summoning after an attack
    // Each turn after an attack rolls once; look ahead so that the seed surely holds a heal roll.
    engine::Random::InitState(11);
    bool healRoll = false;
    for (int i = 0; i < 6; ++i) healRoll |= engine::Random::Range(1, 4) == 2;
    ASSERT_TRUE(healRoll);
    // The look-ahead used up its numbers, so the seed is set again. This has to come before
    // ExitSpawnEvent(), or the fight would roll from another point in the sequence than the one
    // checked.
    engine::Random::InitState(11);
    w.boss->ExitSpawnEvent();  // the opening summoning ends: attack 3 comes first
    int expected = 3;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        w.Steps(1);
        ASSERT_EQ(w.boss->AIState(), BossState::Attack);
        EXPECT_EQ(w.boss->AttackID(), expected);
        w.boss->ExitAttackEvent();
        // attackWaitDuration is 1 s, or 60 steps; one more lets the wait run out before
        // CanAttack() is read.
        w.Steps(61);
        EXPECT_FALSE(w.boss->healing);
        EXPECT_TRUE(w.boss->CanAttack());
        expected = expected == 2 ? 3 : 2;
    }
}

// Distance 2 is inside attackDistance 3, so the summoning state set by Begin() gives way to an
// attack after one step. The sequence starts with attack 2 here, whereas a finished summoning
// makes attack 3 come first.
TEST(NatSayarAI, TheHeroWithinReachAtTheStartIsAttackedBeforeAnySummoning) {
    NatSayarWorld w(2, {0, 0, 2});
    w.Start();
    w.Begin();
    w.Steps(1);
    EXPECT_EQ(w.boss->AIState(), BossState::Attack);
    EXPECT_EQ(w.boss->AttackID(), 2);
}

TEST(NatSayarAI, AHealShieldsTheTotemsAndEndsAtMaxHealth) {
    NatSayarWorld w(2, {0, 0, 2});
    w.Start();
    w.Begin();
    w.boss->baseProperties.health = 900;
    w.boss->healing = true;  // as after a heal roll, with the hero standing where the totem is
    w.Steps(2);
    ASSERT_EQ(w.boss->AIState(), BossState::Healing);
    EXPECT_TRUE(w.boss->miss);
    for (RitualTotem* t : w.totems) EXPECT_TRUE(t->shield->activeSelf());
    // At 40 a frame the missing 100 is back in three frames (940, 980, then 1020 cut to 1000), so
    // five steps also exercise the clamp.
    w.Steps(5);  // + 40 a frame for two totems
    w.boss->TakeDamage(500);
    w.boss->ExitHealing();
    w.Steps(1);
    EXPECT_FLOAT_EQ(w.boss->baseProperties.health, 1000) << "clamped, and no hit while healing";
    EXPECT_FALSE(w.boss->miss);
    for (RitualTotem* t : w.totems) EXPECT_FALSE(t->shield->activeSelf());
    EXPECT_FALSE(w.boss->CanAttack()) << "2 s pause";
    w.Steps(121);
    EXPECT_TRUE(w.boss->CanAttack());
}

TEST(NatSayarAI, MinionsAreSummonedAtEachPointAndDieWithTheBossWhoseFallSoundsOnce) {
    NatSayarWorld w;
    auto* voice = w.world.AddComponentDormant<engine::AudioSource>(w.boss->gameObject());
    w.boss->audioSource = voice;
    w.boss->fallSFX = engine::AudioClip::Silent("BossDefeat", 5);
    w.boss->spawnPoints = {w.Point("P1", {5, 1.1f, 15}), w.Point("P2", {-5, 1.1f, 15})};
    w.Start();
    voice->SetEnabled(true);  // the fixture's save has the sound switched off
    w.Begin();
    // Called directly instead of waiting for the fight to reach it. Each spawn point yields one
    // minion, and the single entry in miniEnemies serves both points.
    w.boss->SpawnEnemiesEvent();
    ASSERT_EQ(w.boss->spawnedEnemyCount, 2);
    ASSERT_EQ(w.boss->spawnedAI.size(), 2u);
    EXPECT_FLOAT_EQ(w.minion->baseProperties.health, 100) << "the template keeps its own stats";
    for (const auto& m : w.boss->spawnedAI) {
        EXPECT_EQ(m->baseProperties.damage, 85);
        EXPECT_FLOAT_EQ(m->baseProperties.health, 850);
        EXPECT_EQ(m->gameObject()->name.rfind("Enemy", 0), 0u);
    }
    w.boss->ExitSpawnEvent();
    w.Steps(3);
    w.boss->baseProperties.health = 0;
    w.Steps(3);
    EXPECT_EQ(w.boss->AIState(), BossState::Dead);
    // Several steps pass around the death; a count of 1 shows that the sound is not started again
    // on each of them.
    EXPECT_EQ(w.world.GetService<engine::AudioService>().started().at("BossDefeat").count, 1);
    EXPECT_FALSE(w.ui->gameUI.bossUI->activeSelf());
    for (const auto& m : w.boss->spawnedAI) EXPECT_EQ(m->AIstate(), AIState::Dead);
    const std::vector<engine::Ref<AI::BaseAI>> minions = w.boss->spawnedAI;  // each removes itself
    // The downcast is valid only while the minion template is a MeleeAI. Looping over spawnedAI
    // itself would break the iteration, because entries vanish from it during the calls.
    for (const auto& m : minions) static_cast<AI::MeleeAI*>(m.get())->ExitDeadEvent();
    w.Steps(1);
    EXPECT_EQ(w.boss->spawnedEnemyCount, 0);
}

TEST(NatSayarAI, TheFirstDestroyedTotemPlaysTheShotOnceAndEachOneGrowsTheBoss) {
    NatSayarWorld w;
    w.Start();
    w.Begin();
    const engine::Vector3 at = w.boss->transform()->position();
    // No step follows before the checks, so the growth in scaleState, the camera switch, the
    // hero's protection and the move to hitPos must all happen inside this call.
    w.totems[0]->TakeDamage(10);
    EXPECT_EQ(w.boss->scaleState, 2);
    EXPECT_TRUE(w.boss->show);
    EXPECT_TRUE(w.bossCam->enabled());
    EXPECT_FALSE(w.mainCam->enabled());
    EXPECT_TRUE(w.hero->miss);
    EXPECT_FALSE(w.HudShown());
    EXPECT_EQ(w.boss->transform()->position(), w.boss->hitPos->position());
    w.Steps(90);
    EXPECT_GT(w.boss->transform()->localScale().x, 1) << "growing toward the shot's size";
    // That makes 185 steps, about 3.1 s. The shot is over by then and must have put back the
    // position, the cameras, the HUD and the hero's vulnerability.
    w.Steps(95);
    EXPECT_FALSE(w.boss->show);
    EXPECT_EQ(w.boss->transform()->position(), at);
    EXPECT_FALSE(w.bossCam->enabled());
    EXPECT_TRUE(w.mainCam->enabled());
    EXPECT_FALSE(w.hero->miss);
    EXPECT_TRUE(w.HudShown());
    EXPECT_EQ(w.boss->transform()->localScale(), w.boss->sizeFactor[1]);

    w.totems[1]->TakeDamage(10);
    // One step is enough here: without a shot the boss takes its new size straight away.
    w.Steps(1);
    EXPECT_EQ(w.boss->scaleState, 3);
    EXPECT_FALSE(w.boss->show) << "only the first totem plays the shot";
    EXPECT_TRUE(w.mainCam->enabled());
    EXPECT_EQ(w.boss->transform()->localScale(), w.boss->sizeFactor[2]);
}

TEST(NatSayarAI, TheRewardsGoToTheHeroAndOpenTheArena) {
    NatSayarWorld w;
    w.Start();
    w.Begin();
    // Begin() skips the intro that closes the arena, so it is closed by hand. Otherwise the final
    // check on the blocker would pass even if the rewards never opened it.
    w.blocker->SetActive(true);
    const int coin = w.props().coin;
    w.boss->baseProperties.health = 0;
    w.Steps(1);
    w.boss->ExitDeadDuration();
    w.Steps(2);
    EXPECT_NEAR(w.boss->dissolveValue, -0.9f, 1e-5);
    w.boss->DeadExitEvent();
    EXPECT_EQ(w.props().coin, coin + 4000);
    EXPECT_EQ(w.hero->totalExp, 1000);
    EXPECT_FALSE(w.boss->gameObject()->activeSelf());
    EXPECT_FALSE(w.blocker->activeSelf());
    EXPECT_EQ(w.gm->boss.get(), w.boss) << "the boss stays registered";
}

}  // namespace
}  // namespace Halvex::v1::test

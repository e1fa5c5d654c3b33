// Exploders, hogs and the eyeball.
#include <gtest/gtest.h>

#include "engine/media/Material.h"
#include "engine/media/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/ExplodeAI.h"
#include "game/ai/EyeBall.h"
#include "game/ai/HogAI.h"
#include "tests/game/ai/AITestSupport.h"

namespace Halvex::v1::test {
namespace {

using AI::ExplodeAI;
using AI::HogAI;

// Makes the trigger volume through which an enemy hurts the hero. It hangs under its owner and
// moves along with it, and the owner must already be in place because the box is built at its
// position. It starts switched off, so that nothing is hit before the owner's damage event.
DamageZone* Volume(EnemyWorld& w, BaseAI* owner, engine::Vector3 size, bool hog = false) {
    engine::GameObject* zone = Box(w.world, "Zone", owner->transform()->position(), size, true);
    zone->transform()->SetParent(owner->transform(), true);
    auto* body = w.world.AddComponentDormant<engine::Rigidbody>(zone);
    // Kinematic, so that gravity and collisions do not pull the volume away from its owner.
    body->isKinematic = true;
    auto* dz = w.world.AddComponentDormant<DamageZone>(zone);
    dz->receiverTag = "Player";
    dz->owner = owner;
    dz->hog = hog;
    zone->SetActive(false);
    return dz;
}

// One exploder runs through all the cases, so their order matters. At 10.5 it has noticed nothing,
// at exactly 10 it starts to hunt, and at 30 it keeps hunting because it has noticed the hero
// before. At exactly 1.5 it begins targeting.
TEST(ExplodeAI, AStandaloneExploderDetectsAtMostDetectDistanceAndNeverForgets) {
    struct Case {
        float distance;
        AIState expected;
    } cases[] = {{10.5f, AIState::Spawn}, {10, AIState::Hunt}, {30, AIState::Hunt}, {1.5f, AIState::Targeting}};
    EnemyWorld w;
    ExplodeAI* e = w.AddEnemy<ExplodeAI>("E", {12, 0, 0});
    e->standalone = true;
    e->detectDistance = 10;
    e->properties.attackDistance = 1.5f;
    w.Start();
    w.Steps(30);  // the hero settles on the ground, so distances stay horizontal
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        w.Place(e, {c.distance, 0, 0});
        w.Steps(1);
        EXPECT_EQ(e->AIstate(), c.expected);
    }
    // Five times its health of 100, and it still goes on targeting.
    e->TakeDamage(500);
    w.Steps(1);
    EXPECT_EQ(e->AIstate(), AIState::Targeting) << "no death by damage; a stagger is overridden at once";
}

// The damage event sets off the effect and the volume, and the attack's end removes the exploder.
// Neither may pay experience or coins, although 50 experience is set.
TEST(ExplodeAI, BlastHurtsAndRemovesItWithNoReward) {
    EnemyWorld w;
    ExplodeAI* e = w.AddEnemy<ExplodeAI>("E", {1, 0, 0});
    e->baseProperties.damage = 60;
    e->properties.attackDistance = 2;
    e->properties.expToPlayer = 50;
    e->damageZone = Volume(w, e, {3, 3, 3});
    engine::GameObject* vfx = w.world.NewObject("Boom", w.world.activeScene());
    vfx->tag = "Boom";
    w.prefabs->explodeVFX = vfx;
    w.pending.push_back(vfx);
    w.Start();
    w.gm->spawnedEnemies.emplace_back(e->gameObject());  // as a wave spawner lists it too
    w.Steps(1);
    ASSERT_EQ(e->AIstate(), AIState::Targeting);
    const float health = w.hero->baseProperties.health;
    const float exp = w.props().exp;
    e->ExitDamageEvent();
    // The effect's template is tagged as well, so two means a single copy.
    EXPECT_EQ(w.Count("Boom"), 2);
    // The volume has only just been switched on, and the hit arrives through physics contact in
    // the steps that follow.
    w.Steps(2);
    EXPECT_FLOAT_EQ(w.hero->baseProperties.health, health - 60);
    e->ExitAttackEvent();
    engine::Ref<ExplodeAI> ref = e;
    w.Steps(1);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(w.gm->spawnedEnemies.empty());
    EXPECT_EQ(w.Count("Coin"), 1) << "only the template";
    EXPECT_FLOAT_EQ(w.props().exp, exp);
}

TEST(HogAI, GlowBuildsAfterThePauseAndReachesTwoAfterAHundredFrames) {
    EnemyWorld w;
    HogAI* h = w.AddEnemy<HogAI>("Hog", {1, 0, 0});
    h->properties.attackDistance = 2;
    // With no pause to sit out, the step after the attack goes straight to targeting.
    h->properties.attackDelayDuration = 0;
    h->curMaterial = engine::Material::Create("Hog");
    engine::GameObject* body = w.world.NewObject("Body", w.world.activeScene(), h->transform());
    h->ren = w.world.AddComponentDormant<engine::MeshRenderer>(body);
    w.Start();
    h->ExitSpawnEvent();
    w.Steps(1);
    ASSERT_EQ(h->AIstate(), AIState::Attack) << "the first charge comes without a glow";
    h->ExitAttackEvent();
    w.Steps(1);
    ASSERT_EQ(h->AIstate(), AIState::Targeting);
    // Counting the step that entered Targeting, this makes 99, still short of full glow. The next
    // one is the hundredth.
    w.Steps(98);
    EXPECT_LT(h->emi_Value, 2);
    w.Steps(1);
    EXPECT_NEAR(h->emi_Value, 2, 1e-4);
    // Further frames must not push the glow past 2, neither in the field nor in the material.
    w.Steps(20);
    EXPECT_FLOAT_EQ(h->emi_Value, 2);
    EXPECT_FLOAT_EQ(h->cacheMat->GetFloat("Vector1_CE0EF3E0"), 2);
    // Targeting ends by this event and not by the glow being full, which is why the twenty extra
    // steps changed nothing. The attack's end then clears the glow for the next round.
    h->ExitTargetingEvent();
    w.Steps(1);
    EXPECT_EQ(h->AIstate(), AIState::Attack);
    h->ExitAttackEvent();
    EXPECT_FLOAT_EQ(h->cacheMat->GetFloat("Vector1_CE0EF3E0"), 0);
}

// Goes through a hog's life in order: unhurtable while spawning, a strike that puts the hero in
// the knocked-back state, then a death that pays although the hog is standalone, unlike a
// standalone sword fighter.
TEST(HogAI, StrikeWithTheHogFlagKnocksTheHeroBackAndDeathAlwaysPays) {
    EnemyWorld w;
    HogAI* h = w.AddEnemy<HogAI>("Hog", {1.5f, 0, 0});
    h->standalone = true;
    h->miss = true;  // unhurtable during its spawn clip
    h->baseProperties.damage = 10;
    h->properties.attackDistance = 2;
    h->properties.expToPlayer = 4;
    h->damageZone = Volume(w, h, {2, 2, 2}, true);
    engine::GameObject* dust = w.world.NewObject("Dust", w.world.activeScene(), h->transform());
    h->ps = w.world.AddComponentDormant<engine::ParticleSystem>(dust);
    w.Start();
    h->TakeDamage(30);
    EXPECT_FLOAT_EQ(h->baseProperties.health, 100);
    h->ExitSpawnEvent();
    EXPECT_FALSE(h->miss);
    w.Steps(1);
    ASSERT_EQ(h->AIstate(), AIState::Attack) << "a hog charges at once, standalone or not";
    h->ExitDamageEvent();
    w.Steps(2);
    EXPECT_FALSE(h->ps->emission.enabled) << "no dust while striking";
    EXPECT_EQ(w.hero->state, Player::State::HogImpact);

    const float exp = w.props().exp;
    h->baseProperties.health = 0;
    w.Steps(1);
    EXPECT_EQ(h->AIstate(), AIState::Dead);
    h->ExitDeadEvent();
    w.Steps(1);
    EXPECT_FLOAT_EQ(w.props().exp, exp + 4);
    // The template is taken off the count, which leaves at least three dropped coins.
    EXPECT_GE(w.Count("Coin") - 1, 3);
}

TEST(HogAI, DustFlipsEveryFrameOfACharge) {
    EnemyWorld w;
    HogAI* h = w.AddEnemy<HogAI>("Hog", {20, 0, 0});
    // At 20 away with a reach of 2, four steps are too few to end the chase, so each one is a
    // hunting frame.
    h->properties.attackDistance = 2;
    engine::GameObject* dust = w.world.NewObject("Dust", w.world.activeScene(), h->transform());
    h->ps = w.world.AddComponentDormant<engine::ParticleSystem>(dust);
    w.Start();
    h->ExitSpawnEvent();
    w.Steps(1);  // decides Hunt; the handler runs from the next frame
    bool last = h->ps->emission.enabled;
    for (int i = 0; i < 4; ++i) {
        w.Steps(1);
        EXPECT_EQ(h->AIstate(), AIState::Hunt);
        // Compared with the frame before and not with a fixed value, so it does not matter whether
        // the dust starts on or off.
        EXPECT_NE(h->ps->emission.enabled, last);
        last = h->ps->emission.enabled;
    }
}

TEST(EyeBall, TurnsItsForwardAwayFromTheHero) {
    EnemyWorld w;
    engine::GameObject* eye = w.world.NewObject("Eye", w.world.activeScene());
    eye->transform()->SetPosition(w.heroObject->transform()->position() + engine::Vector3{0, 0, 5});
    auto* ball = w.world.AddComponentDormant<AI::EyeBall>(eye);
    // The eye stands 5 ahead of the hero on z, and this half turn points it straight at him. It
    // therefore has to swing all the way round to pass.
    eye->transform()->SetRotation(engine::Quaternion::Euler(0, 180, 0));
    w.pending.push_back(eye);
    w.Start();
    EXPECT_EQ(ball->target.get(), w.heroObject->transform());
    w.Steps(300);
    const engine::Vector3 away = (eye->transform()->position() - w.heroObject->transform()->position()).normalized();
    // Above 0.99 means within about eight degrees of straight away, which leaves room for a turn
    // that eases in.
    EXPECT_GT(engine::Vector3::Dot(eye->transform()->forward(), away), 0.99f);
}

}  // namespace
}  // namespace Halvex::v1::test

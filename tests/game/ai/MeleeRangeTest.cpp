// Sword fighters and archers: their decisions, strikes, arrows and deaths.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/BossBaseAI.h"
#include "game/ai/MeleeAI.h"
#include "game/ai/RangeAI.h"
#include "game/combat/Arrow.h"
#include "tests/game/ai/AITestSupport.h"

namespace Halvex::v1::test {
namespace {

using AI::MeleeAI;
using AI::RangeAI;

// A trigger volume under `parent` that hits the hero with its owner's damage once switched on.
DamageZone* HeroHitter(EnemyWorld& w, engine::GameObject* parent, Character* owner, engine::Vector3 size) {
    // Built at the parent's position before being attached, so the volume is centred on whatever
    // carries it.
    engine::GameObject* zone = Box(w.world, "Zone", parent->transform()->position(), size, true);
    zone->transform()->SetParent(parent->transform(), true);
    auto* body = w.world.AddComponentDormant<engine::Rigidbody>(zone);
    // Kinematic, so the volume follows its parent and is not moved by physics.
    body->isKinematic = true;
    auto* dz = w.world.AddComponentDormant<DamageZone>(zone);
    dz->receiverTag = "Player";
    // May be null: the arrow template has no shooter yet, and the archer becomes the owner when a
    // copy is nocked.
    dz->owner = owner;
    zone->SetActive(false);
    return dz;
}

// The two limits differ: 8 itself does not wake the fighter but 7.5 does, while 2 itself is enough
// to attack. The last case, 9, comes after it has been awake and must give Idle again, so this
// fighter does lose the hero, unlike the exploder.
TEST(MeleeAI, WakesStrictlyInsideDetectDistanceAndAttacksAtMostAttackDistance) {
    struct Case {
        float distance;
        AIState expected;
    } cases[] = {{12, AIState::Idle},  {8, AIState::Idle},   {7.5f, AIState::Hunt}, {3, AIState::Hunt},
                 {2, AIState::Attack}, {1, AIState::Attack}, {9, AIState::Idle}};
    EnemyWorld w;
    MeleeAI* e = w.AddEnemy<MeleeAI>("E", {12, 0, 0});
    e->standalone = true;
    e->detectDistance = 8;
    e->properties.attackDistance = 2;
    w.Start();
    e->ExitSpawnEvent();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        w.Place(e, {c.distance, 0, 0});
        if (e->AIstate() == AIState::Attack) e->SetAIstate(AIState::Idle);  // as the attack's end would
        w.Steps(1);
        // The distance is measured in the same step as the decision, so the state is checked
        // against the new place and not the one before.
        EXPECT_FLOAT_EQ(e->distance, c.distance);
        EXPECT_EQ(e->AIstate(), c.expected);
    }
}

// The clip's events are raised by hand: the damage event opens the volume, contact takes 40
// health, the volume closes by itself, and the attack's end starts the pause.
TEST(MeleeAI, StrikeLandsThroughItsDamageVolumeThenPauses) {
    EnemyWorld w;
    MeleeAI* e = w.AddEnemy<MeleeAI>("E", {1.5f, 0, 0});
    e->baseProperties.damage = 40;
    e->properties.attackDistance = 2;
    // Counted at 0.1 a frame, this is over after about ten frames. Five steps in, the fighter
    // still waits; at fifteen it attacks again.
    e->properties.attackDelayDuration = 1;
    e->damageZone = HeroHitter(w, e->gameObject(), e, {2, 2, 2});
    w.Start();
    const float before = w.hero->baseProperties.health;
    e->ExitSpawnEvent();
    w.Steps(1);
    ASSERT_EQ(e->AIstate(), AIState::Attack);
    e->ExitDamageEvent();
    // Contact is found while the world steps, so the damage is not there right after the event.
    // The check for exactly 40 also shows that one strike hits once.
    w.Steps(2);
    EXPECT_FLOAT_EQ(w.hero->baseProperties.health, before - 40);
    w.Steps(6);
    EXPECT_FALSE(e->damageZone->gameObject()->activeSelf()) << "the volume switches itself off";
    e->ExitAttackEvent();
    w.Steps(5);
    EXPECT_EQ(e->AIstate(), AIState::Idle) << "the pause holds it";
    w.Steps(10);
    EXPECT_EQ(e->AIstate(), AIState::Attack);
}

// The same death is run with and without a boss. Without one it pays 3 experience and drops coins;
// with one it pays nothing and is only struck off the boss's list.
TEST(MeleeAI, DeathInAWaveGivesExperienceAndInABossFightReportsToTheBoss) {
    for (bool withBoss : {false, true}) {
        SCOPED_TRACE(withBoss);
        EnemyWorld w;
        MeleeAI* e = w.AddEnemy<MeleeAI>("E", {10, 0, 0});
        e->properties.expToPlayer = 3;
        AI::BossBaseAI* boss = nullptr;
        if (withBoss) {
            engine::GameObject* b = w.world.NewObject("Boss", w.world.activeScene());
            boss = w.world.AddComponentDormant<AI::BossBaseAI>(b);
            // Entered by hand, as if the boss had called this fighter in, so that the empty list
            // at the end proves the removal.
            boss->spawnedAI.emplace_back(e);
            w.gm->boss = boss;
            w.pending.push_back(b);
        }
        w.Start();
        const float exp = w.props().exp;
        e->ExitDeadEvent();
        w.Steps(1);
        EXPECT_FLOAT_EQ(w.props().exp, withBoss ? exp : exp + 3);
        // Taking one off for the template leaves the dropped coins. Some must be there exactly
        // when there is no boss.
        EXPECT_EQ(w.Count("Coin") - 1 > 0, !withBoss);
        if (boss) {
            EXPECT_TRUE(boss->spawnedAI.empty());
        }
    }
}

class ArcherWorld : public EnemyWorld {
public:
    // Adds an arrow template to the enemy fixture. The arrow and its damage volume are linked
    // here, before copies are made, so each copy arrives with a volume of its own.
    ArcherWorld() {
        // Tall volumes: the flight aims 2 units above the hero's centre and passes its head.
        arrowTemplate = Box(world, "ArrowTemplate", {0, -100, 0}, {0.2f, 6, 1}, true);
        auto* body = world.AddComponentDormant<engine::Rigidbody>(arrowTemplate);
        body->isKinematic = true;
        auto* arrow = world.AddComponentDormant<Conbact::Arrow>(arrowTemplate);
        arrow->speed = 20;
        arrow->dz = HeroHitter(*this, arrowTemplate, nullptr, {0.5f, 6, 1.2f});
        arrowTemplate->SetActive(false);  // live copies are activated by the test
        pending.push_back(arrowTemplate);
        prefabs->arrows = {arrowTemplate};
    }

    // Gives the archer a nocking point half a unit up and ahead. It hangs under the archer and so
    // turns with it. The damage of 25 is what an arrow takes from the hero.
    RangeAI* Archer(engine::Vector3 offset) {
        RangeAI* a = AddEnemy<RangeAI>("Archer", offset);
        engine::GameObject* point = world.NewObject("ArrowPoint", world.activeScene(), a->transform());
        point->transform()->SetLocalPosition({0, 0.5f, 0.5f});
        a->arrowSpawnPoint = point->transform();
        a->baseProperties.damage = 25;
        return a;
    }

    engine::GameObject* arrowTemplate = nullptr;
};

// Follows one arrow from hold to hit. The hold event nocks it and the archer keeps it, the damage
// event turns it at the hero and lets it go, and the hit counts with the archer's damage.
TEST(RangeAI, ReleasedArrowFliesAtTheRaisedHeroAndHits) {
    ArcherWorld w;
    RangeAI* a = w.Archer({0, 0, 8});
    a->properties.attackDistance = 20;
    w.Start();
    // Start adds a random whole number to the reach of 20, so archers do not all stop at the same
    // distance. Values from 20 to 29 pass, and the comparison with its floor rules out fractions.
    const float range = a->properties.attackDistance;
    EXPECT_GE(range, 20);
    EXPECT_LE(range, 29);
    EXPECT_EQ(range, std::floor(range));
    a->ExitSpawnEvent();
    w.Steps(1);
    ASSERT_EQ(a->AIstate(), AIState::Attack);
    a->ExitHoldEvent();
    ASSERT_TRUE(a->CacheArrow());
    Conbact::Arrow* arrow = a->CacheArrow();
    // The copy is inactive like its template, and without this it would neither turn nor fly.
    arrow->gameObject()->SetActive(true);
    EXPECT_EQ(arrow->dz->owner.get(), a);
    const engine::Vector3 nockedAt = arrow->transform()->position();
    w.Steps(3);
    EXPECT_EQ(arrow->transform()->position(), nockedAt) << "a nocked arrow only turns";
    EXPECT_EQ(arrow->transform()->rotation(), a->arrowSpawnPoint->rotation());
    const float before = w.hero->baseProperties.health;
    a->ExitDamageEvent();
    // The archer lets go of the arrow on release, so a later stagger cannot destroy one already in
    // flight.
    EXPECT_FALSE(a->CacheArrow());
    const engine::Vector3 aim =
        w.heroObject->transform()->position() + engine::Vector3{0, 2, 0} - arrow->transform()->position();
    EXPECT_GT(engine::Vector3::Dot(arrow->transform()->forward(), aim.normalized()), 0.999f);
    a->ExitDamageEvent();  // a release with nothing nocked does nothing
    // Forty steps at speed 20 cover about 13 units, enough for the 8 between archer and hero.
    w.Steps(40);
    EXPECT_FLOAT_EQ(w.hero->baseProperties.health, before - 25);
}

TEST(RangeAI, AStaggerDuringTheDrawDestroysTheArrow) {
    ArcherWorld w;
    RangeAI* a = w.Archer({0, 0, 8});
    a->properties.attackDistance = 20;
    w.Start();
    a->ExitSpawnEvent();
    w.Steps(1);
    a->ExitHoldEvent();
    // The archer's own pointer is cleared as well, so this separate reference is needed to tell a
    // destroyed arrow from one merely let go. The loop below hits until a stagger comes, as not
    // every hit causes one.
    engine::Ref<Conbact::Arrow> arrow = a->CacheArrow();
    while (a->AIstate() != AIState::ReceiveImpact) a->TakeDamage(1);
    w.Steps(1);
    EXPECT_FALSE(a->CacheArrow());
    EXPECT_FALSE(arrow) << "the held arrow is destroyed";
    // The draw's release may still arrive after the stagger. With no arrow held it must do
    // nothing, and the impact's end then frees the archer to attack.
    a->ExitDamageEvent();
    a->ExitImpactEvent();
    w.Steps(1);
    EXPECT_EQ(a->AIstate(), AIState::Attack) << "it draws again";
}

// The end of a shot picks 0, 1 or 2: pause, strafe left or strafe right. Twelve seeds are tried so
// that both a pause and a strafe turn up.
TEST(RangeAI, AfterAShotItStrafesOrPausesAndAStandingArcherNeverWalks) {
    int strafes = 0, pauses = 0;
    for (int run = 0; run < 12; ++run) {
        ArcherWorld w;
        engine::Random::InitState(40 + run);
        RangeAI* a = w.Archer({0, 0, 8});
        a->properties.attackDistance = 20;
        // At 0.1 a frame this pause would last about a thousand frames, so the attack after a
        // strafe cannot come from a pause that ran out.
        a->properties.attackDelayDuration = 100;
        w.Start();
        a->ExitSpawnEvent();
        a->ExitAttackEvent();
        w.Steps(1);
        // A pausing archer is done here, since only a strafe has an end to wait for.
        if (a->LocationID() == 0) {
            ++pauses;
            EXPECT_EQ(a->AIstate(), AIState::Idle);
            EXPECT_TRUE(a->AttackDelay());
            continue;
        }
        ++strafes;
        EXPECT_EQ(a->AIstate(), a->LocationID() == 1 ? AIState::Goleft : AIState::GoRight);
        EXPECT_FALSE(a->AttackDelay());
        // With the step before, this makes 180, or three seconds at sixty a second. The strafe
        // ends in Idle, and the very next step may shoot.
        w.Steps(179);
        EXPECT_EQ(a->AIstate(), AIState::Idle);
        w.Steps(1);
        EXPECT_EQ(a->AIstate(), AIState::Attack) << "after a strafe it may shoot at once";
    }
    EXPECT_GT(strafes, 0);
    EXPECT_GT(pauses, 0);

    ArcherWorld w;
    RangeAI* s = w.Archer({0, 0, 40});
    s->standing = true;
    w.Start();
    s->ExitSpawnEvent();
    // Six tries, because a single one might happen to draw the pause and prove nothing about
    // strafing.
    for (int i = 0; i < 6; ++i) {
        s->ExitAttackEvent();
        w.Steps(1);
        EXPECT_EQ(s->AIstate(), AIState::Idle);
    }
    s->baseProperties.health = 0;
    w.Steps(1);
    s->ExitDeadEvent();
    w.Steps(1);
    EXPECT_EQ(w.Count("Coin"), 1) << "a standing archer drops no coins";
}

// Neither enemy is given the object its event needs. The event must then go on without it and
// leave one warning, not one for each time it is raised.
TEST(BaseAI, AReferenceMissingFromTheContentWarnsOnceNamingObjectAndField) {
    EnemyWorld w;
    MeleeAI* fighter = w.AddEnemy<MeleeAI>("Fighter", {10, 0, 0});
    RangeAI* archer = w.AddEnemy<RangeAI>("Archer", {-10, 0, 0});
    w.Start();
    // Cleared after Start, so only warnings from the events below are counted.
    engine::Debug::Clear();
    // Three rounds for both enemies, and yet each text may be found only once in the log.
    for (int i = 0; i < 3; ++i) {
        fighter->ExitDamageEvent();
        archer->ExitHoldEvent();
    }
    const auto& lines = engine::Debug::Lines();
    for (const char* expected :
         {"Fighter (MeleeAI): damageZone is not set", "Archer (RangeAI): arrowSpawnPoint is not set"}) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.find(expected) != std::string::npos; }),
                  1);
    }
    // Without a nocking point no arrow is held, so a later release has nothing to let go.
    EXPECT_EQ(archer->CacheArrow(), nullptr);
}

}  // namespace
}  // namespace Halvex::v1::test

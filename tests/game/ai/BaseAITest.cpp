// The common enemy step, seen through the sword fighter (the plainest kind).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/media/Material.h"
#include "game/ai/GirlAI.h"
#include "game/ai/HealthBar.h"
#include "game/ai/MeleeAI.h"
#include "tests/game/ai/AITestSupport.h"

namespace Halvex::v1::test {
namespace {

using AI::MeleeAI;

// Matches by object identity, not by name or tag, and answers false when the list has no such
// entry, so one helper serves both the listed and the unlisted check.
bool Listed(const GameManager* gm, const engine::GameObject* g) {
    for (const auto& r : gm->spawnedEnemies)
        if (r.get() == g) return true;
    return false;
}

// Two enemies go through the same start: the walker must be listed with the manager, the stander
// must not. The walker also carries a renderer and a shared material, to show that it ends up with
// a copy of its own.
TEST(BaseAI, StartListsTheEnemySpawnsItAndCopiesItsMaterial) {
    EnemyWorld w;
    MeleeAI* walker = w.AddEnemy<MeleeAI>("Walker", {10, 0, 0});
    MeleeAI* stander = w.AddEnemy<MeleeAI>("Stander", {-10, 0, 0});
    // Set before Start, because listing is settled while the enemy starts up.
    stander->standing = true;
    auto shared = engine::Material::Create("EnemyRed");
    engine::GameObject* body = w.world.NewObject("Body", w.world.activeScene(), walker->transform());
    walker->ren = w.world.AddComponentDormant<engine::MeshRenderer>(body);
    walker->curMaterial = shared;
    walker->baseProperties.health = 99.9f;
    w.Start();

    EXPECT_TRUE(Listed(w.gm, walker->gameObject()));
    EXPECT_FALSE(Listed(w.gm, stander->gameObject()));
    EXPECT_EQ(walker->AIstate(), AIState::Spawn);
    EXPECT_EQ(walker->properties.target.get(), w.heroObject->transform());
    ASSERT_TRUE(walker->cacheMat);
    // The copy must be a different object and the renderer must wear it. With one material in
    // common, a flash set on one enemy would light up all that use it.
    EXPECT_NE(walker->cacheMat.get(), shared.get());
    EXPECT_EQ(walker->ren->sharedMaterial().get(), walker->cacheMat.get());

    // The flag goes up inside the call itself, before a step has run. Six steps at sixty a second
    // make the 0.1 s after which it is down again.
    walker->TakeDamage(1);
    EXPECT_EQ(walker->cacheMat->GetInt("Boolean_CEB44F91"), 1);
    EXPECT_FALSE(shared->HasProperty("Boolean_CEB44F91")) << "the template material must stay untouched";
    w.Steps(6);
    EXPECT_EQ(walker->cacheMat->GetInt("Boolean_CEB44F91"), 0) << "the flash lasts 0.1 s";
}

// Three cases of sixty enemies each: no companion, an inactive one and an active one. Only the
// active one may draw targets at the start, and a hit then turns its victim to the hero in every
// case.
TEST(BaseAI, AnActiveCompanionDrawsAboutTwoThirdsUntilTheFirstHit) {
    struct Case {
        bool girl;
        bool active;
        bool someOnGirl;
    } cases[] = {{false, false, false}, {true, false, false}, {true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "girl " << c.girl << " active " << c.active);
        EnemyWorld w;
        AI::GirlAI* girl = nullptr;
        if (c.girl) {
            engine::GameObject* g = w.world.NewObject("Girl", w.world.activeScene());
            g->transform()->SetPosition({30, 1, 30});
            girl = w.world.AddComponentDormant<AI::GirlAI>(g);
            girl->AiActivate = c.active;
            girl->maxHealth = 100;  // alive: a companion at 0 health leaves the level manager
            w.gm->girlAI = girl;
            w.pending.push_back(g);
        }
        std::vector<MeleeAI*> enemies;
        // Offsets run from 20 to 79 along x, so no two capsules start in the same place and the
        // hero is out of reach.
        for (int i = 0; i < 60; ++i)
            enemies.push_back(w.AddEnemy<MeleeAI>(std::string(1, 'E') + std::to_string(i), {20.0f + i, 0, 0}));
        w.Start();
        int onGirl = 0;
        // The null test covers the case without a companion, where the count has to stay at 0.
        for (MeleeAI* e : enemies)
            if (girl && e->properties.target.get() == girl->transform()) ++onGirl;
        if (c.someOnGirl) {
            // Two thirds of 60 is 40. The strict bounds accept 26 to 54, wide enough for a random
            // draw yet narrow enough to rule out none or all. The fixture seeds the generator, so
            // the outcome repeats from run to run.
            EXPECT_GT(onGirl, 25);
            EXPECT_LT(onGirl, 55);
        } else {
            EXPECT_EQ(onGirl, 0);
        }
        // A hit for zero damage shows that being hit changes the target, not the loss of health.
        for (MeleeAI* e : enemies) e->TakeDamage(0);
        w.Steps(1);
        for (MeleeAI* e : enemies) EXPECT_EQ(e->properties.target.get(), w.heroObject->transform());
    }
}

TEST(BaseAI, AHitUnderMissShowsEffectAndNumberButKeepsHealth) {
    EnemyWorld w;
    MeleeAI* e = w.AddEnemy<MeleeAI>("E", {10, 0, 0});
    e->properties.bloodVFX_offset = {0, 1, 0};
    w.Start();
    e->miss = true;
    int staggers = 0;
    for (int i = 0; i < 40; ++i) {
        // Going back to Idle before each hit makes the state check below count this hit alone.
        // Otherwise one stagger would still be there on the next pass and be counted twice.
        e->SetAIstate(AIState::Idle);
        e->TakeDamage(5);
        if (e->AIstate() == AIState::ReceiveImpact) ++staggers;
    }
    EXPECT_FLOAT_EQ(e->baseProperties.health, 100);
    // Forty hits give forty copies, and the template carries the same tag, hence 41. No step runs
    // between the hits and the count.
    EXPECT_EQ(w.Count("HitEffect"), 41);
    EXPECT_EQ(w.Count("Number"), 41);
    // Half of 40 is 20, and anything from 11 to 29 passes.
    EXPECT_GT(staggers, 10) << "one hit in two staggers";
    EXPECT_LT(staggers, 30);
    // The same hit on the same enemy now costs 5, so it was the flag that kept the health at 100
    // before.
    e->miss = false;
    e->TakeDamage(5);
    EXPECT_FLOAT_EQ(e->baseProperties.health, 95);
}

// Each frame adds 0.1 to the pause whatever its real length. With a limit of 0.55 the fifth frame
// reaches 0.5 and still waits, and the sixth reaches 0.6 and ends it. That holds at 60 and at 120
// frames a second, although the real time differs by half.
TEST(BaseAI, PauseAfterAnAttackIsCountedInFramesWhateverTheFrameTime) {
    for (double dt : {1.0 / 60.0, 1.0 / 120.0}) {
        SCOPED_TRACE(dt);
        EnemyWorld w;
        MeleeAI* e = w.AddEnemy<MeleeAI>("E", {10, 0, 0});
        e->properties.attackDelayDuration = 0.55f;  // strictly passed at the sixth step of 0.1
        w.Start();
        w.world.SetTimeMode(engine::World::TimeMode::Real);
        e->ExitAttackEvent();
        int frames = 0;
        // The cap turns a pause that never ends into a failed check with 100 frames instead of an
        // endless loop.
        while (e->AttackDelay() && frames < 100) {
            w.world.Step(dt);
            ++frames;
        }
        EXPECT_EQ(frames, 6);
    }
}

TEST(BaseAI, HealthBarFillsByHealthWithAThreePercentFloor) {
    EnemyWorld w;
    engine::GameObject* rig = w.world.NewObject("CameraTargetMain", w.world.activeScene());
    // The quarter turn gives the rotation check below something to detect. With the rig unrotated,
    // a bar that ignored it and only tilted by -90 would pass as well.
    rig->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    w.pending.push_back(rig);
    MeleeAI* e = w.AddEnemy<MeleeAI>("E", {10, 0, 0});
    engine::GameObject* barObject = w.world.NewObject("Bar", w.world.activeScene(), e->transform());
    engine::GameObject* fill = w.world.NewObject("Fill", w.world.activeScene(), barObject->transform());
    // Three different scales, so the checks can tell that the fill changes x and leaves y and z as
    // they were.
    fill->transform()->SetLocalScale({1, 0.2f, 0.5f});
    auto* bar = w.world.AddComponentDormant<AI::HealthBar>(barObject);
    bar->bar = fill->transform();
    e->healthBar = bar;
    w.Start();
    w.Steps(1);
    // The divisor is 100.1, so an enemy with 100 health shows about 0.999 of the width, not
    // exactly 1.
    EXPECT_NEAR(fill->transform()->localScale().x, 100 / 100.1, 1e-6);

    // 50 gives about 0.4995. 2 would give about 0.02 and is raised to the floor of 0.03, as is
    // 0.5. -20 would give a negative scale, and the floor stops that too.
    struct Case {
        float health;
        float fill;
    } cases[] = {{50, 50 / 100.1f}, {2, 0.03f}, {0.5f, 0.03f}, {-20, 0.03f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        bar->UpdateHealthbar(c.health, 100.1f);
        EXPECT_NEAR(fill->transform()->localScale().x, c.fill, 1e-6);
        EXPECT_FLOAT_EQ(fill->transform()->localScale().y, 0.2f);
        EXPECT_FLOAT_EQ(fill->transform()->localScale().z, 0.5f);
        EXPECT_EQ(barObject->transform()->rotation(),
                  rig->transform()->rotation() * engine::Quaternion::Euler(-90, 0, 0));
    }
}

// Follows a death in order: the state is decided, the next frame takes the enemy off the list and
// switches off its bar and controller, the sound plays through once, and the dissolve begins only
// when its event is raised.
TEST(BaseAI, DeathHidesTheBarPlaysTheSoundOnceAndDissolves) {
    EnemyWorld w;
    MeleeAI* e = w.AddEnemy<MeleeAI>("E", {10, 0, 0});
    engine::GameObject* barObject = w.world.NewObject("Bar", w.world.activeScene(), e->transform());
    e->healthBar = w.world.AddComponentDormant<AI::HealthBar>(barObject);
    e->deadSFX = engine::AudioClip::Silent("Death", 0.2);
    e->curMaterial = engine::Material::Create("EnemyRed");
    engine::GameObject* body = w.world.NewObject("Body", w.world.activeScene(), e->transform());
    e->ren = w.world.AddComponentDormant<engine::MeshRenderer>(body);
    w.Start();
    e->ExitSpawnEvent();
    e->baseProperties.health = 0;  // exactly 0 is dead
    w.Steps(2);                    // the decision sets Dead after the common step; the next frame's step acts on it
    EXPECT_EQ(e->AIstate(), AIState::Dead);
    EXPECT_TRUE(w.gm->spawnedEnemies.empty());
    EXPECT_FALSE(barObject->activeSelf());
    EXPECT_FALSE(e->GetComponent<engine::CharacterController>()->enabled());
    auto* audio = e->GetComponent<engine::AudioSource>();
    // The clip lasts 0.2 s, or twelve steps, so it is still playing here. Thirty steps later it
    // must have ended, while a sound restarted every frame would still be heard.
    w.Steps(6);
    EXPECT_TRUE(e->deadSFXplay);
    EXPECT_TRUE(audio->isPlaying());
    w.Steps(30);
    EXPECT_FALSE(audio->isPlaying()) << "the sound was started again";
    EXPECT_FLOAT_EQ(e->DissolveValue(), -1) << "the dissolve waits for its event";

    // From here the value climbs from -1 by 0.05 a step, so four steps bring it to -0.8. The
    // enemy's own material has to receive the same number.
    e->ExitDeadDuration();
    w.Steps(4);
    EXPECT_NEAR(e->DissolveValue(), -0.8f, 1e-5);
    EXPECT_NEAR(e->cacheMat->GetFloat("Vector1_78B99D2"), -0.8f, 1e-5);
}

TEST(BaseAI, AKillDropsThreeOrFourCoinsOnWholeOffsets) {
    // Indexed by the number of coins, so index 4 is the highest one used. The assertion before the
    // increment keeps other numbers out.
    int counts[5] = {};
    for (int run = 0; run < 12; ++run) {
        EnemyWorld w;
        // Has to come after the world is built, because the fixture's constructor seeds with a
        // fixed number and all twelve runs would otherwise roll alike.
        engine::Random::InitState(100 + run);
        MeleeAI* e = w.AddEnemy<MeleeAI>("E", {10, 0, 0});
        e->standalone = true;
        e->properties.expToPlayer = 7;
        w.Start();
        const engine::Vector3 at = e->transform()->position();
        const float expBefore = w.props().exp;
        // The enemy is gone after the next step, so a reference that turns false is kept in place
        // of the bare pointer. Its position is saved beforehand for the same reason.
        engine::Ref<MeleeAI> ref = e;
        e->ExitDeadEvent();
        w.Steps(1);
        EXPECT_FALSE(ref) << "the enemy is destroyed";
        EXPECT_FLOAT_EQ(w.props().exp, expBefore) << "a standalone fighter gives no experience";
        int n = 0;
        for (engine::GameObject* c : engine::GameObject::FindGameObjectsWithTag("Coin")) {
            // The template has the coin tag too. Counted in, it would add one to each total, and
            // its place far below the level would fail the height check.
            if (c == w.coinTemplate) continue;
            ++n;
            const engine::Vector3 d = c->transform()->position() - at;
            EXPECT_NEAR(d.y, 0.4f, 1e-5);
            for (float o : {d.x, d.z}) {
                // Accepted offsets are -2, -1, 0 and 1 on each axis. The tolerances absorb the
                // rounding from adding an offset to a position and subtracting it again.
                EXPECT_NEAR(o, std::round(o), 1e-4);
                EXPECT_GE(o, -2.0001f);
                EXPECT_LE(o, 1.0001f);
            }
        }
        ASSERT_TRUE(n == 3 || n == 4) << n;
        ++counts[n];
    }
    EXPECT_GT(counts[3], 0);
    EXPECT_GT(counts[4], 0);
}

// At distance 1 with a reach of 2 the enemy attacks as long as the hero lives. Once the hero is
// dead, the pause begun by the attack's end must still be open after twenty steps.
TEST(BaseAI, EveryEnemyIdlesWhileTheHeroIsDead) {
    EnemyWorld w;
    MeleeAI* e = w.AddEnemy<MeleeAI>("E", {1, 0, 0});
    e->properties.attackDistance = 2;
    w.Start();
    e->ExitSpawnEvent();
    w.Steps(1);
    EXPECT_EQ(e->AIstate(), AIState::Attack);
    w.hero->state = Player::State::Dead;
    e->ExitAttackEvent();
    w.Steps(20);
    EXPECT_TRUE(e->AttackDelay()) << "the pause is not counted meanwhile";
}

}  // namespace
}  // namespace Halvex::v1::test

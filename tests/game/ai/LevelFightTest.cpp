// Fights in shipped levels: their navmesh, physics, prefabs and animation clips. The first level
// holds the sword fighters and the archer; the hog and the exploder are met standalone on
// EscortPath. Each test keeps one enemy awake (the level's others are switched off) and puts the
// hero next to it.
#include <gtest/gtest.h>

#include "game/ai/ExplodeAI.h"
#include "game/ai/HogAI.h"
#include "game/ai/MeleeAI.h"
#include "game/ai/RangeAI.h"
#include "game/characters/Player.h"
#include "game/managers/GameManager.h"
#include "tests/game/managers/ManagersTestSupport.h"

namespace Halvex::v1::test {
namespace {

using AIState = AI::BaseAI::State;
using Characters::Player;

// Boots the game's own content and loads one scene. Without content the constructor returns early
// and hero stays null, so each test has to pass the content check before it touches anything else
// here.
struct Level {
    explicit Level(const char* scene = "TrainingGround") {
        if (!boot.available()) return;
        // Points the upgrade check at the local machine, so booting does not depend on a remote
        // server.
        boot.Load([](Managers::DataManager& dm) { dm.checkUpgradeURL = "http://127.0.0.1:9/"; });
        boot.world.Step();
        boot.world.LoadSceneNow(scene);
        boot.world.Step();
        // Read only after the new scene has run a frame, when its player is registered with the
        // manager.
        hero = Managers::GameManager::instance->player.get();
    }
    // Leaves only "Enemies/`name`" awake and puts the hero at `heroAt`.
    template <class T>
    T* Only(const std::string& name, engine::Vector3 heroAt) {
        // Stays null if no child has that exact name, and then every enemy is switched off;
        // callers use the result unchecked. If several share the name, all of them stay awake and
        // the last is returned.
        T* kept = nullptr;
        for (engine::Transform* e : boot.Find("Enemies")->transform()->children()) {
            if (e->gameObject()->name == name)
                kept = e->gameObject()->GetComponent<T>();
            else
                e->gameObject()->SetActive(false);
        }
        hero->transform()->SetPosition(heroAt);
        return kept;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) boot.world.Step();
    }
    // Counts active objects at the scene's root whose name begins with "Coin". A level can hold
    // coins of its own, so the tests compare a count from before the kill with one from after it.
    int Coins() const {
        int n = 0;
        for (engine::GameObject* g : boot.world.activeScene()->roots)
            if (g->name.rfind("Coin", 0) == 0 && g->activeSelf()) ++n;
        return n;
    }
    Managers::test::BootWorld boot;
    Player* hero = nullptr;
};

TEST(LevelFight, SwordFighterWalksAroundTheRockAndItsStrikeLands) {
    Level level;
    HALVEX_NEED_CONTENT(level.boot);
    // The rock in the field stands at (18, 70), 3 x 3: straight between the fighter and the hero.
    auto* f = level.Only<AI::MeleeAI>("SwordFighter1", {18, 0, 66.5f});
    // The agent and the transform are both moved to the same spot, so they agree on where the
    // fighter starts. The warp must succeed, or the route would not begin behind the rock.
    ASSERT_TRUE(f->NavMesh()->Warp({18, 0, 74}));
    f->transform()->SetPosition({18, 0, 74});
    const float health = level.hero->baseProperties.health;
    bool hunted = false, struck = false;
    // Stops at the first loss of health, so the exact comparison below covers one strike only.
    for (int i = 0; i < 600 && !struck; ++i) {
        level.Steps(1);
        const engine::Vector3 p = f->transform()->position();
        // The rock spans 16.5 to 19.5 in x and 68.5 to 71.5 in z. The box tested is 0.1 smaller on
        // each side, so brushing along the edge passes and crossing does not.
        EXPECT_FALSE(p.x > 16.6f && p.x < 19.4f && p.z > 68.6f && p.z < 71.4f) << "walked through the rock at frame " << i;
        // Sampled every frame, because by the time the strike lands the fighter has left the hunt.
        hunted |= f->AIstate() == AIState::Hunt;
        struck = level.hero->baseProperties.health < health;
    }
    EXPECT_TRUE(hunted);
    ASSERT_TRUE(struck);
    EXPECT_FLOAT_EQ(level.hero->baseProperties.health, health - f->baseProperties.damage);
    EXPECT_LE(f->distance, f->properties.attackDistance);
}

TEST(LevelFight, ArchersArrowHitsAndAHitDuringTheDrawCancelsIt) {
    Level level;
    HALVEX_NEED_CONTENT(level.boot);
    auto* a = level.Only<AI::RangeAI>("Archer", {15, 0, 79});
    const float health = level.hero->baseProperties.health;
    int frames = 0;
    // Ends on the first change of health; if no arrow lands, the cap of 400 frames turns a hang
    // into a failed comparison.
    while (level.hero->baseProperties.health == health && frames < 400) {
        level.Steps(1);
        ++frames;
    }
    EXPECT_FLOAT_EQ(level.hero->baseProperties.health, health - a->baseProperties.damage) << "after " << frames;

    const float afterHit = level.hero->baseProperties.health;
    // Waits for the next arrow to be nocked, since the stagger has to fall between the draw and
    // the release.
    for (frames = 0; !a->CacheArrow() && frames < 1000; ++frames) level.Steps(1);
    ASSERT_TRUE(a->CacheArrow()) << "no second draw";
    // A separate reference, needed because it turns false when the arrow itself is destroyed,
    // whereas the archer's own could merely have been cleared.
    engine::Ref<Conbact::Arrow> held = a->CacheArrow();
    // One hit need not stagger, so hits of 1 are repeated until one does, with 50 as the limit.
    for (int i = 0; i < 50 && a->AIstate() != AIState::ReceiveImpact; ++i) a->TakeDamage(1);
    level.Steps(2);
    EXPECT_FALSE(held) << "the stagger destroys the held arrow";
    // Leaves time for a wrongly released arrow to reach the hero and show up as lost health.
    level.Steps(40);
    EXPECT_FLOAT_EQ(level.hero->baseProperties.health, afterHit);
}

TEST(LevelFight, ExploderBlastHurtsAndRemovesItWithNoReward) {
    Level level("EscortPath");
    HALVEX_NEED_CONTENT(level.boot);
    auto* e = level.Only<AI::ExplodeAI>("Exploder", {1, 0, 14.5f});
    engine::Ref<AI::ExplodeAI> ref = e;
    // Copied before the blast: the exploder is destroyed during the 300 frames, and e must not be
    // read after that.
    const int damage = e->baseProperties.damage;
    const float health = level.hero->baseProperties.health;
    const int exp = level.hero->totalExp;
    const int coins = level.Coins();
    level.Steps(300);
    EXPECT_FALSE(ref) << "the exploder is gone";
    EXPECT_FLOAT_EQ(level.hero->baseProperties.health, health - damage);
    EXPECT_EQ(level.Coins(), coins);
    EXPECT_EQ(level.hero->totalExp, exp);
}

TEST(LevelFight, HogStrikeKnocksTheHeroBackAndItsDeathPays) {
    Level level("EscortPath");
    HALVEX_NEED_CONTENT(level.boot);
    auto* h = level.Only<AI::HogAI>("Hog", {2, 0, 45});
    bool knocked = false;
    for (int i = 0; i < 400 && !knocked; ++i) {
        level.Steps(1);
        knocked = level.hero->state == Player::State::HogImpact;
    }
    EXPECT_TRUE(knocked);

    // Gives the knock-back a second to play out before the hog is killed.
    level.Steps(60);
    // Position and reward are copied now, because the hog no longer exists when they are compared.
    const engine::Vector3 at = h->transform()->position();
    const int exp = level.hero->totalExp;
    const int reward = h->properties.expToPlayer;
    const int coins = level.Coins();
    engine::Ref<AI::HogAI> ref = h;
    h->TakeDamage(100000);
    level.Steps(200);
    EXPECT_FALSE(ref);
    const int dropped = level.Coins() - coins;
    EXPECT_TRUE(dropped == 3 || dropped == 4) << dropped;
    for (engine::GameObject* g : level.boot.world.activeScene()->roots) {
        if (g->name.rfind("Coin", 0) != 0) continue;
        const engine::Vector3 d = g->transform()->position() - at;
        // Skips coins that lie more than 2.5 away on either axis, which are not this hog's; those
        // left must float 0.4 above the place where it died.
        if (std::abs(d.x) > 2.5f || std::abs(d.z) > 2.5f) continue;
        EXPECT_NEAR(d.y, 0.4f, 1e-4);
    }
    EXPECT_EQ(level.hero->totalExp, exp + reward) << "a hog always gives experience";
}

// The spawn clip is cut short, so its end cannot be relied on to lift the protection. The test
// proves that the protection does not outlast the stagger.
TEST(LevelFight, AHogStaggeredDuringItsSpawnClipCanBeHurtAfterwards) {
    Level level("EscortPath");
    HALVEX_NEED_CONTENT(level.boot);
    auto* h = level.Only<AI::HogAI>("Hog", {2, 0, 45});
    ASSERT_EQ(h->AIstate(), AIState::Spawn);
    ASSERT_TRUE(h->miss) << "the shipped hog is unhurtable while it spawns";
    const float health = h->baseProperties.health;
    // Being unhurtable blocks the loss of health but not the stagger, so the state can change
    // while health stays as it was.
    for (int i = 0; i < 50 && h->AIstate() != AIState::ReceiveImpact; ++i) h->TakeDamage(1);
    ASSERT_EQ(h->AIstate(), AIState::ReceiveImpact) << "the stagger cuts the spawn clip short";
    EXPECT_FLOAT_EQ(h->baseProperties.health, health);
    level.Steps(120);
    EXPECT_NE(h->AIstate(), AIState::ReceiveImpact);
    h->TakeDamage(10);
    EXPECT_FLOAT_EQ(h->baseProperties.health, health - 10);
}

TEST(LevelFight, EnemiesHoldStillInIdleWhileTheHeroIsDead) {
    struct Case {
        const char* scene;
        const char* name;
        engine::Vector3 heroAt;
        bool moveEnemy;
        engine::Vector3 enemyAt;
    } cases[] = {{"EscortPath", "Hog", {2, 0, 45}, false, {}},
                 {"TrainingGround", "SwordFighter1", {18, 0, 66.5f}, true, {18, 0, 74}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level level(c.scene);
        HALVEX_NEED_CONTENT(level.boot);
        // Fetched as the base type, so that one test body serves both the hog and the sword
        // fighter.
        auto* e = level.Only<AI::BaseAI>(c.name, c.heroAt);
        if (c.moveEnemy) {
            (void)e->NavMesh()->Warp(c.enemyAt);
            e->transform()->SetPosition(c.enemyAt);
        }
        for (int i = 0; i < 200 && e->AIstate() != AIState::Hunt; ++i) level.Steps(1);
        ASSERT_EQ(e->AIstate(), AIState::Hunt);
        // Lets the hunt get under way, so that standing still afterwards means the enemy stopped
        // and not that it never set off.
        level.Steps(10);
        level.hero->TakeDamage(100000);
        level.Steps(2);
        ASSERT_EQ(level.hero->state, Player::State::Dead);
        // Taken two frames after the killing hit, once the enemy has had time to react; it may not
        // drift from here in the next 120 frames.
        const engine::Vector3 at = e->transform()->position();
        level.Steps(120);
        EXPECT_EQ(e->AIstate(), AIState::Idle);
        EXPECT_FALSE(e->NavMesh()->enabled()) << "the agent is stopped";
        EXPECT_LT(engine::Vector3::Distance(e->transform()->position(), at), 1e-3f) << "it kept walking";
        EXPECT_EQ(e->Ani()->GetInteger("State"), static_cast<int>(AI::BaseAI::Clip::Idle));
    }
}

TEST(LevelFight, KilledSwordFighterDropsCoinsWhereItStood) {
    Level level;
    HALVEX_NEED_CONTENT(level.boot);
    auto* f = level.Only<AI::MeleeAI>("SwordFighter2", {0, 0, -10});
    level.Steps(60);
    const engine::Vector3 at = f->transform()->position();
    const int coins = level.Coins();
    engine::Ref<AI::MeleeAI> ref = f;
    f->TakeDamage(1000);
    level.Steps(200);
    EXPECT_FALSE(ref);
    int near = 0;
    for (engine::GameObject* g : level.boot.world.activeScene()->roots) {
        if (g->name.rfind("Coin", 0) != 0) continue;
        const engine::Vector3 d = g->transform()->position() - at;
        // Coins scatter up to 2 units on each axis, 0.4 above the body; the small extra allows for
        // rounding at the limit.
        if (std::abs(d.x) <= 2.0001f && std::abs(d.z) <= 2.0001f && std::abs(d.y - 0.4f) < 1e-4) ++near;
    }
    // Every coin gained must be among those near the body, so a drop that landed elsewhere fails
    // here.
    EXPECT_EQ(level.Coins() - coins, near);
    EXPECT_TRUE(near == 3 || near == 4) << near;
}

}  // namespace
}  // namespace Halvex::v1::test

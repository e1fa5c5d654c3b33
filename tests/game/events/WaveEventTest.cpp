#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "engine/media/AudioSource.h"
#include "game/events/ArenaWave.h"
#include "game/events/WaveEvent.h"
#include "tests/game/events/WaveTestSupport.h"

namespace Halvex::v1::test {
namespace {

using Events::WaveEvent;

constexpr float kDelay = 0.5f;  // 30 frames
constexpr int kDelayFrames = 30;

// A zone 6 units ahead of the hero with its blocker under it, and waves of fighters of the given
// sizes, each enemy with its own damage, health and spawn point.
class ZoneWorld : public WaveWorld {
public:
    // `configure` may change the zone before it starts.
    explicit ZoneWorld(std::vector<int> sizes, const std::function<void(WaveEvent&)>& configure = {}) {
        zoneObject = Box(world, "Zone", {0, 1, 6}, {4, 4, 2}, true);
        blocker = world.NewObject("Blocker", world.activeScene(), zoneObject->transform());
        blocker->SetActive(false);
        auto* music = world.AddComponentDormant<engine::AudioSource>(zoneObject);
        zone = world.AddComponentDormant<WaveEvent>(zoneObject);
        zone->spawnDelayTime = kDelay;
        zone->waveBlocker = blocker;
        zone->battleAudio = music;
        int n = 0;
        for (int size : sizes) {
            WaveEvent::Wave wave;
            for (int i = 0; i < size; ++i, ++n) {
                WaveEvent::Enemy e;
                e.prefab = fighter;
                e.baseDamage = 10 + n;
                e.health = 40 + n;
                e.spawnPoint = points[static_cast<size_t>(n) % points.size()];
                wave.enemies.push_back(e);
            }
            zone->waves.push_back(wave);
        }
        pending.push_back(zoneObject);
        if (configure) configure(*zone);
        Start();
        Steps(30);  // the hero settles on the ground
    }

    // Walks the hero into the trigger; the zone triggers at the next physics step.
    void Enter() {
        heroObject->transform()->SetPosition({0, 1.1f, 6});
        Steps(1);
    }
    void Leave() {
        heroObject->transform()->SetPosition({0, 1.1f, 0});
        Steps(1);
    }
    // Steps until `n` enemies have been made in all; the frames taken, or -1.
    int StepsUntilSpawned(size_t n, int limit = 400) {
        for (int i = 1; i <= limit; ++i) {
            Steps(1);
            if (Spawned().size() + killed >= n) return i;
        }
        return -1;
    }
    void KillCounted(BaseAI* ai) {
        Kill(ai);
        ++killed;
    }

    engine::GameObject* zoneObject = nullptr;
    engine::GameObject* blocker = nullptr;
    WaveEvent* zone = nullptr;
    size_t killed = 0;
};

TEST(WaveEvent, TriggerShowsTheBlockerAndSpawnsEachEnemyWithItsOwnValuesAtItsPoint) {
    ZoneWorld w({3, 2});
    EXPECT_FALSE(w.zone->IsTriggered());
    w.Enter();
    ASSERT_TRUE(w.zone->IsTriggered());
    EXPECT_EQ(w.gm->currentWaveEvent.get(), w.zone);
    EXPECT_TRUE(w.blocker->activeSelf());
    EXPECT_EQ(w.StepsUntilSpawned(1), kDelayFrames) << "the first enemy comes spawnDelayTime after the trigger";
    EXPECT_EQ(w.StepsUntilSpawned(2), kDelayFrames);
    EXPECT_EQ(w.StepsUntilSpawned(3), kDelayFrames);
    EXPECT_EQ(w.StepsUntilSpawned(4, 120), -1) << "the second wave waits for the hand-over";
    std::vector<BaseAI*> spawned = w.Spawned();
    for (size_t i = 0; i < spawned.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(spawned[i]->baseProperties.damage, 10 + static_cast<int>(i));
        EXPECT_FLOAT_EQ(spawned[i]->baseProperties.health, 40.0f + static_cast<float>(i));
        EXPECT_FALSE(spawned[i]->standalone);
        EXPECT_EQ(spawned[i]->gameObject()->name.substr(0, 5), "Enemy");
    }
    EXPECT_EQ(w.zone->waves[0].spawnedEnemy, 3);
    EXPECT_EQ(w.zone->waves[0].spawnedEnemies.size(), 3u);
    // Listed twice for the hero's aim: by the spawner and by the enemy's own start-up.
    EXPECT_EQ(std::count_if(w.gm->spawnedEnemies.begin(), w.gm->spawnedEnemies.end(),
                            [&](const auto& r) { return r.get() == spawned[0]->gameObject(); }),
              2);
}

// Every order of the first wave's kills (the last of the three is the one carried over) and of
// the three kills that follow: the hand-over comes with the second kill, the second wave starts
// spawnDelayTime later, and the zone ends with the fifth death, never before.
TEST(WaveEvent, WavesOfThreeAndTwoEndWithTheLastOfTheFiveWhateverTheOrder) {
    std::array<int, 3> first = {0, 1, 2};
    do {
        std::array<int, 3> rest = {0, 1, 2};  // 0: the survivor, 1 and 2: the second wave
        do {
            SCOPED_TRACE(testing::Message()
                         << "first " << first[0] << first[1] << first[2] << " then " << rest[0] << rest[1] << rest[2]);
            ZoneWorld w({3, 2});
            w.Enter();
            ASSERT_GT(w.StepsUntilSpawned(3), 0);
            std::vector<BaseAI*> a = w.Spawned();
            w.KillCounted(a[static_cast<size_t>(first[0])]);
            EXPECT_EQ(w.zone->WaveIndex(), 0);
            w.KillCounted(a[static_cast<size_t>(first[1])]);
            EXPECT_EQ(w.zone->WaveIndex(), 1) << "the second kill hands over";
            BaseAI* survivor = a[static_cast<size_t>(first[2])];
            ASSERT_EQ(w.zone->lastEnemies.size(), 1u);
            EXPECT_EQ(w.zone->lastEnemies[0].get(), survivor);
            EXPECT_EQ(w.StepsUntilSpawned(4), kDelayFrames - 1);
            ASSERT_GT(w.StepsUntilSpawned(5), 0);
            std::vector<BaseAI*> b = w.Spawned();
            b.erase(std::remove(b.begin(), b.end(), survivor), b.end());
            ASSERT_EQ(b.size(), 2u);
            const std::array<BaseAI*, 3> left = {survivor, b[0], b[1]};
            for (int i = 0; i < 3; ++i) {
                EXPECT_FALSE(w.zone->IsEnded()) << "before kill " << i;
                w.KillCounted(left[static_cast<size_t>(rest[static_cast<size_t>(i)])]);
            }
            EXPECT_TRUE(w.zone->IsEnded());
            EXPECT_TRUE(w.Spawned().empty());
        } while (std::next_permutation(rest.begin(), rest.end()));
    } while (std::next_permutation(first.begin(), first.end()));
}

TEST(WaveEvent, AnEarlyHandOverCarriesTheSurvivorAndSkipsTheEnemiesNotYetSpawned) {
    ZoneWorld w({3, 2});
    w.Enter();
    ASSERT_GT(w.StepsUntilSpawned(2), 0);
    std::vector<BaseAI*> a = w.Spawned();
    w.KillCounted(a[0]);
    EXPECT_EQ(w.zone->WaveIndex(), 1) << "alive count back at 1 hands over at once";
    ASSERT_EQ(w.zone->lastEnemies.size(), 1u);
    EXPECT_EQ(w.zone->lastEnemies[0].get(), a[1]);
    // The chain still pending from the first wave and the new one both spawn from the second.
    ASSERT_GT(w.StepsUntilSpawned(4), 0);
    EXPECT_EQ(w.zone->waves[0].enemiesIndex, 2) << "the third enemy of the first wave never comes";
    EXPECT_EQ(w.zone->waves[1].enemiesIndex, 2);
    EXPECT_EQ(w.StepsUntilSpawned(5, 200), -1);
    for (BaseAI* ai : w.Spawned()) w.KillCounted(ai);
    EXPECT_TRUE(w.zone->IsEnded());
}

TEST(WaveEvent, WalkingInAgainAfterTheTriggerDoesNothing) {
    ZoneWorld w({2});
    w.Enter();
    w.Leave();
    w.Enter();
    ASSERT_GT(w.StepsUntilSpawned(2), 0);
    EXPECT_EQ(w.StepsUntilSpawned(3, 200), -1) << "no second spawn chain";
    EXPECT_EQ(w.zone->waves[0].enemiesIndex, 2);
    EXPECT_EQ(w.zone->WaveIndex(), 0);
}

// With nobody left to carry over at the last hand-over the zone still ends, so the blocker under
// it does not close the level for good; while the last wave still has enemies to come it waits.
TEST(WaveEvent, ALastWaveThatRunsOutWithNobodyToCarryOverStillEndsTheZone) {
    struct Case {
        const char* name;
        std::vector<int> sizes;
        size_t kills;  // each enemy dies before the next one comes
    } cases[] = {{"a single wave of one", {1}, 1},
                 {"a last wave of one, after a first wave cut short", {2, 1}, 2},
                 {"a last wave whose only spawned enemy is killed", {2}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZoneWorld w(c.sizes);
        w.Enter();
        while (!w.zone->IsEnded() && w.StepsUntilSpawned(w.killed + 1) > 0) w.KillCounted(w.Spawned()[0]);
        EXPECT_EQ(w.killed, c.kills);
        EXPECT_TRUE(w.zone->IsEnded());
        // The music fades out and the zone, blocker and all, switches off.
        w.Steps(300);
        EXPECT_FALSE(w.zoneObject->activeSelf());
        EXPECT_FALSE(w.blocker->activeInHierarchy());
    }
}

// A wave entry without a template is named in the debug log when the zone starts and skipped:
// it never counts as alive, so the zone still ends with the enemies that did come.
TEST(WaveEvent, ABrokenEntryIsReportedAndDoesNotHoldTheZoneOpen) {
    ZoneWorld w({2}, [](WaveEvent& zone) { zone.waves[0].enemies[0].prefab = nullptr; });
    const auto& log = engine::Debug::Lines();
    EXPECT_NE(std::find_if(log.begin(), log.end(),
                           [](const std::string& l) {
                               return l.find("Zone: waves[0].enemies[0].prefab is missing") != std::string::npos;
                           }),
              log.end());
    w.Enter();
    ASSERT_GT(w.StepsUntilSpawned(1, 200), 0);
    w.KillCounted(w.Spawned()[0]);
    EXPECT_TRUE(w.zone->IsEnded());
}

TEST(WaveEvent, MusicRisesPerFrameWhileFightingAndFallsFasterAtTheEnd) {
    ZoneWorld w({1});
    auto* music = w.zoneObject->GetComponent<engine::AudioSource>();
    w.Steps(10);
    EXPECT_FLOAT_EQ(music->volume, 1) << "untouched before the trigger";
    w.Enter();
    ASSERT_GT(w.StepsUntilSpawned(1), 0);
    w.Steps(100);
    const float fighting = music->volume;
    EXPECT_NEAR(fighting, 0.001f * 131, 0.002f);
    w.KillCounted(w.Spawned()[0]);
    const float before = music->volume;
    w.Steps(10);
    EXPECT_NEAR(music->volume, before - 0.07f, 0.001f);
}

TEST(WaveEvent, TheLevelsMusicGivesWayToTheBattleMusicAndComesBackOnceTheZoneIsOff) {
    ZoneWorld w({1});
    engine::GameObject* level = w.world.NewObject("Music", w.world.activeScene(), nullptr);
    auto* calm = level->AddComponent<engine::AudioSource>();
    calm->volume = 0.4f;
    w.zone->calmMusic = calm;
    auto* battle = w.zoneObject->GetComponent<engine::AudioSource>();
    w.Enter();
    ASSERT_GT(w.StepsUntilSpawned(1), 0);
    w.Steps(100);
    EXPECT_NEAR(calm->volume, 0.4f * (1 - battle->volume), 1e-5f);
    w.KillCounted(w.Spawned()[0]);
    w.Steps(60);
    ASSERT_FALSE(w.zoneObject->activeSelf()) << "the battle music has faded out";
    EXPECT_FLOAT_EQ(calm->volume, 0.4f);
}

TEST(WaveEvent, TheDeathOfAnEnemyFromOutsideTheZoneCountsForNothing) {
    ZoneWorld w({3});
    AI::MeleeAI* stray = w.AddEnemy<AI::MeleeAI>("Stray", {0, 0, -10});
    w.world.Awaken(stray->gameObject());
    w.Enter();
    ASSERT_GT(w.StepsUntilSpawned(3), 0);
    w.Kill(stray);
    EXPECT_EQ(w.zone->waves[0].spawnedEnemy, 3);
    EXPECT_EQ(w.zone->WaveIndex(), 0);
}

}  // namespace
}  // namespace Halvex::v1::test

namespace Halvex::v1::test {
namespace {

// Each kind reports its death to the arena when the arena made it (whatever `standalone` says),
// else to the running zone unless it is standalone; experience follows each kind's own rule.
TEST(WaveEvent, EveryKindReportsToTheArenaOrTheZoneByItsFlags) {
    enum class Flags { Wave, Standalone, Arena, ArenaAndStandalone };
    struct Kind {
        const char* name;
        bool expInWave, expOtherwise;
    } kinds[] = {{"fighter", true, false}, {"archer", true, false}, {"hog", true, true}, {"exploder", false, false}};
    for (const Kind& kind : kinds) {
        for (Flags flags : {Flags::Wave, Flags::Standalone, Flags::Arena, Flags::ArenaAndStandalone}) {
            SCOPED_TRACE(testing::Message() << kind.name << " flags " << static_cast<int>(flags));
            ZoneWorld w({2});
            BaseAI* templates[] = {w.fighter, w.archer, w.hog, w.exploder};
            BaseAI* t = templates[&kind - kinds];
            t->properties.expToPlayer = 7;
            for (auto& e : w.zone->waves[0].enemies) e.prefab = t;
            engine::GameObject* arenaObject = w.world.NewObject("Arena", w.world.activeScene());
            auto* arena = w.world.AddComponentDormant<Events::ArenaWave>(arenaObject);
            arena->spawnedCount = 2;
            w.gm->arenaWave = arena;
            w.Enter();
            ASSERT_GT(w.StepsUntilSpawned(2), 0);
            BaseAI* victim = w.Spawned()[0];
            victim->standalone = flags == Flags::Standalone || flags == Flags::ArenaAndStandalone;
            victim->arenaBaseAI = flags == Flags::Arena || flags == Flags::ArenaAndStandalone;
            const float exp = w.props().exp;
            w.Kill(victim);
            const bool toArena = victim->arenaBaseAI;
            const bool toZone = flags == Flags::Wave;
            EXPECT_EQ(arena->spawnedCount, toArena ? 1 : 2);
            EXPECT_EQ(w.zone->waves[0].spawnedEnemy, toZone ? 1 : 2);
            EXPECT_FLOAT_EQ(w.props().exp, exp + ((toZone ? kind.expInWave : kind.expOtherwise) ? 7 : 0));
        }
    }
}

}  // namespace
}  // namespace Halvex::v1::test

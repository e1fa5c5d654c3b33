/*
 * Steps a wave arena frame by frame and checks its cycle: a countdown, an announcement, enemies
 * spawned one a second, and the end of the wave once none is left alive. ArenaWorld builds the
 * scene on top of WaveWorld and starts it in its constructor, so a test begins with one countdown
 * step already used. Tests then move through waves with CountDown, Steps and FinishWave, and read
 * the arena's counters, the wave panel and the glow. The step counts are exact, so an extra frame
 * in the fixture would shift several expectations.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/media/Material.h"
#include "engine/media/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/events/ArenaWave.h"
#include "tests/game/events/WaveTestSupport.h"

namespace Halvex::v1::test {
namespace {

using Events::ArenaWave;

// Ten seconds at the 60 steps a second these tests count with.
constexpr int kCountdownSteps = 600;

// The arena around the hero: every kind of enemy to pick from, the four spawn points, a glowing
// centre, a hidden gate, and the wave panel with its three icons and announcement.
class ArenaWorld : public WaveWorld {
public:
    // Everything is built dormant and wired first, and Start() comes last, so the arena finds its
    // fields filled in. The local ui hides the inherited member of that name, hence this->ui
    // below.
    explicit ArenaWorld(int maxCount = 3) {
        engine::GameObject* ui = this->ui->gameObject();
        auto widget = [&](const char* name, engine::Transform* parent) {
            engine::GameObject* g = world.NewObject(name, world.activeScene(), parent);
            return g;
        };
        panel = widget("WaveUI", ui->transform());
        panel->SetActive(false);
        this->ui->waveUI.UI = panel;
        pendingIcon = std::make_shared<engine::Sprite>();
        clearedIcon = std::make_shared<engine::Sprite>();
        // The order matters: the first sprite marks an open wave and the second a finished one.
        this->ui->waveUI.icons = {pendingIcon, clearedIcon};
        for (const char* name : {"Icon1", "Icon2", "Icon3"}) {
            engine::GameObject* g = widget(name, panel->transform());
            this->ui->waveUI.waveRemainIcons.emplace_back(world.AddComponentDormant<engine::Image>(g));
        }
        announcement = widget("WaveCountUI", panel->transform());
        announcement->SetActive(false);
        this->ui->waveUI.waveCountUI = announcement;
        engine::GameObject* count = widget("Count", announcement->transform());
        this->ui->waveUI.waveCount = world.AddComponentDormant<engine::Text>(count);
        // Not switched off here, unlike the panel and the announcement; the first test expects it
        // to be inactive after the start.
        loading = widget("SimpleLoading", ui->transform());
        this->ui->mainMenuUI.simpleLoading = loading;

        gate = world.NewObject("Gate", world.activeScene());
        gate->transform()->SetPosition({0, 1, -30});
        gate->SetActive(false);
        engine::GameObject* centre = world.NewObject("Centre", world.activeScene());
        centre->transform()->SetPosition({0, -5, 0});
        auto* mr = world.AddComponentDormant<engine::MeshRenderer>(centre);
        mr->sharedMaterials = {engine::Material::Create("Glow")};
        engine::GameObject* arenaObject = world.NewObject("Arena", world.activeScene());
        arena = world.AddComponentDormant<ArenaWave>(arenaObject);
        arena->maxCount = maxCount;
        for (BaseAI* t : std::initializer_list<BaseAI*>{fighter, archer, hog, exploder})
            arena->enemies.push_back({engine::Ref<BaseAI>(t)});
        for (engine::Transform* p : points) arena->spawnPoints.emplace_back(p);
        arena->mr = mr;
        arena->gate = gate;
        pending.push_back(centre);
        pending.push_back(gate);
        pending.push_back(arenaObject);
        Start();
    }

    // Runs the countdown out; the announcement comes with its last step.
    void CountDown() { Steps(kCountdownSteps); }
    // Kills whatever is alive until the wave is over.
    void FinishWave() {
        // The guard ends the loop after 600 rounds, so a wave that never finishes fails the
        // caller's next expectation instead of hanging the run. The list is fetched anew each
        // round because a kill or a step can change who is alive.
        for (int guard = 0; guard < 600 && arena->WaveBegin(); ++guard) {
            std::vector<BaseAI*> alive = Spawned();
            if (alive.empty())
                Steps(1);
            else
                Kill(alive[0]);
        }
    }
    // Compares sprites by identity, in the order of waveRemainIcons. False only means "not the
    // cleared sprite", so the first test also checks for the pending one.
    std::vector<bool> IconsCleared() const {
        std::vector<bool> out;
        for (const auto& image : ui->waveUI.waveRemainIcons) out.push_back(image->sprite == clearedIcon);
        return out;
    }
    float Glow() { return arena->mr->material()->GetFloat(ArenaWave::kGlowProperty); }

    engine::GameObject* panel = nullptr;
    engine::GameObject* announcement = nullptr;
    engine::GameObject* loading = nullptr;
    engine::GameObject* gate = nullptr;
    std::shared_ptr<engine::Sprite> pendingIcon;
    std::shared_ptr<engine::Sprite> clearedIcon;
    ArenaWave* arena = nullptr;
};

TEST(ArenaWave, StartShowsThePanelWithOpenIconsAndPublishesTheArena) {
    ArenaWorld w;
    EXPECT_TRUE(w.panel->activeSelf());
    EXPECT_FALSE(w.loading->activeSelf());
    EXPECT_EQ(w.gm->arenaWave.get(), w.arena);
    EXPECT_EQ(w.IconsCleared(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(w.ui->waveUI.waveRemainIcons[0]->sprite, w.pendingIcon);
}

TEST(ArenaWave, TheFirstWaveIsAnnouncedAfterSixHundredStepsAndItsEnemiesDealFive) {
    ArenaWorld w;
    // 598 steps plus the one from Start make 599, one short of the announcement.
    w.Steps(kCountdownSteps - 2);  // Start's frame ran one step already
    EXPECT_FALSE(w.arena->WaveBegin());
    EXPECT_FALSE(w.announcement->activeSelf());
    w.Steps(1);
    ASSERT_TRUE(w.arena->WaveBegin());
    EXPECT_TRUE(w.announcement->activeSelf());
    EXPECT_EQ(w.ui->waveUI.waveCount->text, "Wave 1 begin !");
    w.Steps(60);
    std::vector<BaseAI*> spawned = w.Spawned();
    ASSERT_EQ(spawned.size(), 1u) << "one a second";
    EXPECT_TRUE(spawned[0]->arenaBaseAI);
    EXPECT_EQ(spawned[0]->baseProperties.damage, 5);
    EXPECT_FLOAT_EQ(spawned[0]->baseProperties.health, 50) << "the template's health";
    w.Steps(60);
    EXPECT_FALSE(w.announcement->activeSelf()) << "hidden 2 s after it showed";
    // 300 steps into the wave by now: time for five enemies at one a second, so a count of three
    // shows the limit at work.
    w.Steps(180);
    EXPECT_EQ(w.Spawned().size(), 3u) << "no more than maxCount";
    EXPECT_EQ(w.arena->spawnedCount, 3);
}

TEST(ArenaWave, DamageRisesByFivePerWave) {
    // With one enemy per wave, a single kill finishes it and the next countdown can begin.
    ArenaWorld w(1);
    for (int wave = 1; wave <= 4; ++wave) {
        SCOPED_TRACE(wave);
        w.CountDown();
        // Just over a second, enough for the wave's only enemy to appear. In wave 3 it must deal 5
        // * 3 = 15.
        w.Steps(61);
        std::vector<BaseAI*> spawned = w.Spawned();
        ASSERT_EQ(spawned.size(), 1u);
        EXPECT_EQ(spawned[0]->baseProperties.damage, 5 * wave);
        EXPECT_EQ(w.ui->waveUI.waveCount->text, "Wave " + std::to_string(wave) + " begin !");
        w.FinishWave();
    }
}

// The icons fill from the last to the first, one per finished wave; the third shows the gate and
// clears them all; the gate hides on the first step of the fourth wave.
TEST(ArenaWave, TheThirdFinishedWaveShowsTheGateUntilTheFourthBegins) {
    ArenaWorld w(2);
    const std::vector<std::vector<bool>> icons = {{false, false, true}, {false, true, true}, {false, false, false}};
    for (int wave = 1; wave <= 3; ++wave) {
        SCOPED_TRACE(wave);
        w.CountDown();
        // Both enemies must be out before the killing starts, and at one a second that takes two
        // seconds, or 120 steps. Killing the first one sooner would end the wave early.
        w.Steps(130);
        w.FinishWave();
        EXPECT_EQ(w.IconsCleared(), icons[static_cast<size_t>(wave - 1)]);
        EXPECT_EQ(w.gate->activeSelf(), wave == 3);
        EXPECT_FALSE(w.arena->WaveBegin());
        // The index moves on when a wave ends, not when the next begins: after wave 1 it already
        // reads 2.
        EXPECT_EQ(w.arena->WaveIndex(), wave + 1);
    }
    w.Steps(kCountdownSteps - 2);  // the frame of the last kill counted one step
    EXPECT_TRUE(w.gate->activeSelf()) << "visible through the countdown";
    EXPECT_FALSE(w.arena->WaveBegin());
    w.Steps(1);
    ASSERT_TRUE(w.arena->WaveBegin());
    EXPECT_TRUE(w.gate->activeSelf()) << "the countdown's last step";
    w.Steps(1);
    EXPECT_FALSE(w.gate->activeSelf());
    EXPECT_EQ(w.arena->count, 0);
}

// Each enemy killed before the next one comes ends the wave at once; the running sequence goes
// on spawning into the countdown, counted against the next wave, and the next announcement
// starts a second sequence.
TEST(ArenaWave, KillsDuringSpawningEndTheWaveEarlyAndSpawningRunsOnIntoTheCountdown) {
    ArenaWorld w(3);
    w.CountDown();
    w.Steps(61);
    ASSERT_EQ(w.Spawned().size(), 1u);
    w.Kill(w.Spawned()[0]);
    EXPECT_FALSE(w.arena->WaveBegin()) << "the only enemy alive was the wave";
    EXPECT_EQ(w.arena->WaveIndex(), 2);
    EXPECT_EQ(w.arena->maxSpawnedCount, 0);
    // Over three seconds, so the sequence still running can spawn all three enemies. They belong
    // to wave 2 and deal 5 * 2 = 10.
    w.Steps(200);
    EXPECT_EQ(w.arena->maxSpawnedCount, 3) << "spawned during the countdown, for wave 2";
    EXPECT_EQ(w.Spawned().size(), 3u);
    for (BaseAI* ai : w.Spawned()) EXPECT_EQ(ai->baseProperties.damage, 10);
    // Together with the 200 steps above this runs about 200 steps past the announcement, long
    // enough for the second sequence to add enemies if it ignored the limit.
    w.Steps(kCountdownSteps);
    EXPECT_TRUE(w.arena->WaveBegin());
    EXPECT_EQ(w.Spawned().size(), 3u) << "the new sequence finds the limit reached";
}

TEST(ArenaWave, TheCentreGlowsThroughTheLastFiveUnitsAndFadesDuringTheWave) {
    ArenaWorld w;
    w.Steps(200);
    EXPECT_FLOAT_EQ(w.Glow(), 0);
    // Start's step, the 200 above and these 399 make 600, the step that begins the wave, so the
    // glow is read where its rise ends.
    w.Steps(kCountdownSteps - 201);
    const float peak = w.Glow();
    EXPECT_GT(peak, 0.5f);
    EXPECT_LT(peak, 1.3f);
    w.Steps(120);
    EXPECT_LT(w.Glow(), peak / 2);
}

}  // namespace
}  // namespace Halvex::v1::test

// What every boss shares: the health clamp, hits while invulnerable, and the boss trigger with
// its cut-scene director.
#include <gtest/gtest.h>

#include "game/ai/BossEvent.h"
#include "game/ai/NatSayarAI.h"
#include "game/cameras/CutsceneDirector.h"
#include "tests/game/ai/BossTestSupport.h"

namespace Halvex::v1::test {
namespace {

using AI::NatSayarAI;
using BossState = AI::BossBaseAI::State;

// Builds a boss 20 units along z with a body to flash. Health and maximum are set together,
// because health is held to the maximum every frame. Call it before Start, so that the boss has
// its renderer and material when it copies the latter.
NatSayarAI* Boss(BossWorld& w) {
    engine::GameObject* b = w.world.NewObject("Boss", w.world.activeScene());
    b->transform()->SetPosition({0, 1.1f, 20});
    auto* renObject = w.world.NewObject("Body", w.world.activeScene(), b->transform());
    auto* ren = w.world.AddComponentDormant<engine::MeshRenderer>(renObject);
    auto* boss = w.world.AddComponentDormant<NatSayarAI>(b);
    boss->maxHealth = 500;
    boss->baseProperties.health = 500;
    boss->ren = ren;
    boss->curMaterial = engine::Material::Create("Boss");
    w.pending.push_back(b);
    return boss;
}

TEST(BossBaseAI, AHitWhileInvulnerableCostsNothingButStillFlashesAndShowsTheEffect) {
    BossWorld w;
    NatSayarAI* boss = Boss(w);
    w.Start();
    boss->ready = true;
    boss->SetAIState(BossState::Idle);
    // From here hits cost no health, while the effect and the flash must still appear.
    boss->miss = true;
    // The template shares the tag, so the check looks for one more than before and not for a fixed
    // number.
    const int effects = w.Count("HitEffect");
    boss->TakeDamage(40);
    EXPECT_FLOAT_EQ(boss->baseProperties.health, 500);
    EXPECT_EQ(w.Count("HitEffect"), effects + 1);
    EXPECT_EQ(boss->cacheMat->GetInt("Boolean_CEB44F91"), 1);
    EXPECT_EQ(boss->ren->materials()[0], boss->cacheMat) << "the boss wears its own copy";
    // One step more than the six that make up 0.1 s.
    w.Steps(7);
    EXPECT_EQ(boss->cacheMat->GetInt("Boolean_CEB44F91"), 0);
}

TEST(BossBaseAI, HealthIsClampedToZeroAndMaxHealthEachFrame) {
    for (float start : {-30.0f, 620.0f}) {
        SCOPED_TRACE(start);
        BossWorld w;
        NatSayarAI* boss = Boss(w);
        w.Start();
        boss->ready = true;
        boss->SetAIState(BossState::Idle);
        // Written straight to the field, so no damage code takes part: one frame has to bring -30
        // up to 0 and 620 down to 500.
        boss->baseProperties.health = start;
        w.Steps(1);
        EXPECT_FLOAT_EQ(boss->baseProperties.health, start < 0 ? 0 : 500);
    }
}

// Control passes from the trigger to the boss and the director, then back to the main camera and
// the HUD. The step counts below add up: 60 steps are one second of the two-second scene.
TEST(BossEvent, WakesTheBossAndPlaysTheCutSceneWhichGivesTheViewBack) {
    BossWorld w;
    NatSayarAI* boss = Boss(w);
    boss->SetAIState(BossState::Idle);
    // Put to sleep so that only the trigger can wake it. The Idle set above likewise makes the
    // later Intro state a visible change.
    boss->gameObject()->SetActive(false);

    engine::Camera* shotCam = w.Camera("ShotCam");
    auto* director = w.world.AddComponentDormant<Cameras::CutsceneDirector>(shotCam->gameObject());
    director->shotCamera = shotCam;
    director->duration = 2;
    // The camera flies from z 0 to z 20 in two seconds, which puts it at 10 after one. The caption
    // shows its text from 0.5 s, and the empty caption at 1.5 s hides the panel.
    director->shots = {{0, {0, 10, 0}, {30, 0, 0}}, {2, {0, 10, 20}, {30, 0, 0}}};
    director->captions = {{0.5f, "NatSayar"}, {1.5f, ""}};
    director->SetEnabled(false);

    const engine::Vector3 at = w.heroObject->transform()->position();
    auto* trigger = w.Trigger<Events::BossEvent>(at + engine::Vector3{0, 0, 6}, {4, 4, 2});
    trigger->director = director;
    trigger->targetBoss = boss;
    engine::GameObject* volume = trigger->gameObject();
    w.Start();
    w.Steps(2);
    ASSERT_TRUE(volume->activeSelf()) << "nothing happens until the hero walks in";
    w.heroObject->transform()->SetPosition(at + engine::Vector3{0, 0, 6});
    w.Steps(2);
    EXPECT_FALSE(volume->activeSelf());
    EXPECT_TRUE(boss->gameObject()->activeSelf());
    EXPECT_EQ(boss->AIState(), BossState::Intro);
    EXPECT_FALSE(w.HudShown());
    EXPECT_FALSE(w.mainCam->enabled());
    EXPECT_TRUE(shotCam->enabled());
    w.Steps(58);
    EXPECT_NEAR(shotCam->transform()->position().z, 10, 0.3f) << "half way through the flight";
    EXPECT_TRUE(w.ui->gameUI.bossIntroUI->activeSelf());
    EXPECT_EQ(w.ui->gameUI.bossIntroText->text, "NatSayar");
    // Now at step 100, about 1.67 s, past the empty caption but before the end.
    w.Steps(40);
    EXPECT_FALSE(w.ui->gameUI.bossIntroUI->activeSelf());
    // Step 125 is past the 120 steps of the scene, so the director has switched itself off and
    // handed the view back.
    w.Steps(25);
    EXPECT_FALSE(director->enabled());
    EXPECT_FALSE(shotCam->enabled());
    EXPECT_TRUE(w.mainCam->enabled());
    EXPECT_TRUE(w.HudShown());
}

}  // namespace
}  // namespace Halvex::v1::test

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/media/Camera.h"
#include "game/characters/Player.h"
#include "game/managers/GameManager.h"
#include "tests/game/managers/ManagersTestSupport.h"

namespace Halvex::v1::test {
namespace {

using Characters::Player;
using State = Player::State;

// The first level from the content folder, entered from the first scene as the game does.
struct TrainingGround {
    TrainingGround() {
        if (!boot.available()) return;
        boot.Load([](Managers::DataManager& dm) { dm.checkUpgradeURL = "http://127.0.0.1:9/"; });
        boot.world.Step();
        boot.world.LoadSceneNow("TrainingGround");
        boot.world.Step();
        hero = Managers::GameManager::instance->player.get();
        ani = hero->GetComponent<engine::Animator>();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) boot.world.Step();
    }
    Managers::test::BootWorld boot;
    Player* hero = nullptr;
    engine::Animator* ani = nullptr;
};

TEST(TrainingGround, HeroAnimationsFollowTheStatesAndADeathHandsOffOnce) {
    TrainingGround level;
    HALVEX_NEED_CONTENT(level.boot);
    ASSERT_NE(level.hero, nullptr);
    ASSERT_NE(level.ani, nullptr);
    EXPECT_EQ(level.hero->state, State::Idle);
    level.hero->AttackInput();
    level.Steps(2);
    EXPECT_EQ(level.ani->currentStateName(), "SwingA");
    level.hero->AttackInput();
    level.Steps(40);
    EXPECT_EQ(level.ani->currentStateName(), "SwingB");
    level.Steps(40);
    EXPECT_EQ(level.hero->state, State::Idle);
    level.hero->RollingInput();
    level.Steps(2);
    EXPECT_EQ(level.ani->currentStateName(), "Roll");
    level.Steps(30);
    level.hero->UseSpellInput(0);
    level.Steps(2);
    EXPECT_EQ(level.ani->currentStateName(), "CastSlash");
    level.Steps(30);
    EXPECT_EQ(level.hero->state, State::Idle);

    level.hero->TakeDamage(100000);
    level.Steps(2);
    EXPECT_EQ(level.hero->state, State::Dead);
    EXPECT_EQ(level.ani->currentStateName(), "Dead");
    Managers::GameManager* gm = Managers::GameManager::instance.get();
    level.Steps(85);
    EXPECT_EQ(gm->spawnCost, 0);
    level.Steps(10);
    EXPECT_EQ(gm->spawnCost, 200);
    level.Steps(240);
    EXPECT_EQ(gm->spawnCost, 200);  // once per death
}

// The stick steers along the ground as the level's camera faces it: a push runs the hero at the
// same pace whichever way it points (pitched, the camera once shortened every push up or down the
// screen), a partial push at its share of that pace, and two keys held together no faster than one;
// each the way the camera shows it.
TEST(TrainingGround, TheSamePushRunsAtTheSamePaceInEveryDirection) {
    TrainingGround level;
    HALVEX_NEED_CONTENT(level.boot);
    ASSERT_NE(level.hero, nullptr);
    const float run = level.hero->cProps->runSpeed;
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    auto ground = [](engine::Vector3 v) { return engine::Vector3(v.x, 0, v.z).normalized(); };
    struct Push {
        float h, v, pace;  // pace as a share of the run
    };
    // Each push is undone by the next, so the hero stays in the open meadow.
    const Push pushes[] = {{1, 0, 1},        {-1, 0, 1},      {0, 1, 1},         {0, -1, 1}, {0, 0.5f, 0.5f},
                           {0, -0.5f, 0.5f}, {0.6f, 0.8f, 1}, {-0.6f, -0.8f, 1}, {1, 1, 1},  {-1, -1, 1}};
    constexpr int kFrames = 20;
    for (const Push& p : pushes) {
        engine::Input::SetAxis("Horizontal", p.h);
        engine::Input::SetAxis("Vertical", p.v);
        level.Steps(5);  // under way
        const engine::Vector3 from = level.hero->transform()->position();
        level.Steps(kFrames);
        engine::Vector3 d = level.hero->transform()->position() - from;
        d.y = 0;
        EXPECT_NEAR(d.magnitude() / (kFrames / 60.0f), run * p.pace, 0.02f * run) << "push " << p.h << ", " << p.v;
        const engine::Vector3 shown =
            (ground(cam->transform()->right()) * p.h + ground(cam->transform()->forward()) * p.v).normalized();
        EXPECT_GT(engine::Vector3::Dot(d.normalized(), shown), 0.999f) << "push " << p.h << ", " << p.v;
    }
    engine::Input::Reset();
}

}  // namespace
}  // namespace Halvex::v1::test

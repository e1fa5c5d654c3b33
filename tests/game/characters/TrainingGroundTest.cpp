#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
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

}  // namespace
}  // namespace Halvex::v1::test

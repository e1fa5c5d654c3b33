/*
 * Moves a companion who follows the hero, dodges sideways when hit and finishes in either victory
 * or death. Once activated, each Update refreshes her bar, tests for death and then lets Move
 * steer her. TakeDamage hands Move a dodge point through goRandon, and EndDodge returns her to
 * following. Victory or zero health selects the closing clip, while EndEvent and DeadEvent remove
 * her and show the result.
 */
#include "game/ai/GirlAI.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "game/managers/GameManager.h"
#include "game/managers/UIManager.h"

namespace Halvex::v1::AI {

using Managers::GameManager;
using Managers::UIManager;

HALVEX_REGISTER(GirlAI, Characters::Character) {
    HALVEX_FIELDS(AiActivate, cc, ani, navMeshAgent, distacefromPlayer, stopDistance, moveAniState, idleAniState,
                  deadAniState, healthBar, maxHealth, randamDir, goRandon, randomPos, waitMove, waitMoveDuration,
                  rewardAmount, victory);
    HALVEX_METHODS(Victory, EndEvent, DeadEvent);
}

void GirlAI::Start() {
    baseProperties.health = static_cast<float>(maxHealth);
    cc = GetComponent<engine::CharacterController>();
    ani = GetComponent<engine::Animator>();
    navMeshAgent = GetComponent<engine::NavMeshAgent>();
    if (GameManager* gm = GameManager::instance.get()) gm->girlAI = this;
}

void GirlAI::Update() {
    if (!AiActivate) return;
    if (healthBar) healthBar->UpdateHealthbar(baseProperties.health, static_cast<float>(maxHealth) + 0.1f);
    if (baseProperties.health <= 0) {
        if (navMeshAgent) navMeshAgent->SetEnabled(false);
        if (healthBar) healthBar->gameObject()->SetActive(false);
        SelectClip(deadAniState);
        // This branch repeats every frame while she is dead, so it clears the manager's entry only
        // if it is still hers and keeps one that another girl has since taken.
        if (GameManager* gm = GameManager::instance.get(); gm && gm->girlAI.get() == this) gm->girlAI = nullptr;
        return;
    }
    // Move would replace the victory clip and enable the agent again, so it stops once she has
    // won.
    if (!victory) Move();
}

void GirlAI::SelectClip(int state) {
    if (ani) ani->SetInteger("State", state);
}

void GirlAI::Follow(engine::Vector3 goal, int state) {
    if (navMeshAgent) {
        // Move disables the agent whenever she stands, so it has to be enabled again before it
        // gets a goal.
        navMeshAgent->SetEnabled(true);
        if (!navMeshAgent->SetDestination(goal))
            engine::Debug::LogWarning(name() + ": GirlAI cannot reach her goal on the navmesh");
    }
    SelectClip(state);
}

void GirlAI::Move() {
    // A dodge takes precedence: while it lasts, neither the hero's position nor the pause is
    // looked at.
    if (goRandon) {
        distacefromPlayer = engine::Vector3::Distance(transform()->position(), randomPos);
        if (distacefromPlayer < stopDistance) {
            if (navMeshAgent) navMeshAgent->SetEnabled(false);
            SelectClip(static_cast<int>(Clip::Stand));
        } else {
            Follow(randomPos, static_cast<int>(Clip::Run));
        }
        return;
    }
    // The pause counts frames, not seconds, and the count also runs while she stands near the
    // hero. When he walks off she waits out the rest of the current count, not a fresh one.
    if (waitMove && ++waitMoveDuration > kPauseFrames) {
        waitMove = false;
        waitMoveDuration = 0;
    }
    Characters::Player* hero = GameManager::LevelHero();
    if (!hero) return;
    distacefromPlayer = engine::Vector3::Distance(transform()->position(), hero->transform()->position());
    if (distacefromPlayer < stopDistance) {
        SelectClip(idleAniState);
        if (navMeshAgent) navMeshAgent->SetEnabled(false);
        waitMove = true;
    } else if (!waitMove) {
        Follow(hero->transform()->position(), moveAniState);
    }
}

// Before the challenge is accepted she takes no harm: only what a hit actually took is given
// back, so a hit ignored while `miss` is set adds nothing.
void GirlAI::TakeDamage(int damage) {
    float before = baseProperties.health;
    Character::TakeDamage(damage);
    if (!AiActivate) {
        baseProperties.health = before;
        return;
    }
    goRandon = true;
    randamDir = engine::Random::Range(1, 3);
    // A value of 1 sends her to her own right, any other to her left. The point is fixed in the
    // world at the moment of the hit, so turning on the way does not shift it.
    engine::Vector3 side = transform()->right() * (randamDir == 1 ? kDodgeDistance : -kDodgeDistance);
    randomPos = transform()->position() + side;
    StartCoroutine(EndDodge());
}

// Time alone ends the dodge, so a point she cannot reach does not keep her from the hero for
// longer than kDodgeSeconds.
engine::Coroutine GirlAI::EndDodge() {
    co_await engine::WaitForSeconds(kDodgeSeconds);
    goRandon = false;
}

void GirlAI::Victory() {
    victory = true;
    SelectClip(static_cast<int>(Clip::Victory));
    if (navMeshAgent) navMeshAgent->SetEnabled(false);
    if (healthBar) healthBar->gameObject()->SetActive(false);
    if (GameManager* gm = GameManager::instance.get()) gm->girlAI = nullptr;
    if (UIManager* ui = UIManager::instance.get()) ui->ToggleInGameUI(false);
}

void GirlAI::EndEvent() {
    engine::Debug::Log("U got some rewards");
    Destroy(gameObject());
    // The reward is only displayed here; no balance changes.
    if (UIManager* ui = UIManager::instance.get()) {
        Managers::Show(ui->gameUI.girlUI_Complete, true);
        Managers::SetText(ui->gameUI.girlEventReward, std::to_string(rewardAmount));
    }
}

void GirlAI::DeadEvent() {
    gameObject()->SetActive(false);
    if (UIManager* ui = UIManager::instance.get()) ui->ChallengeFailed();
    GameManager* gm = GameManager::instance.get();
    if (gm && gm->girlEvent) gm->girlEvent->gameObject()->SetActive(false);
}

}  // namespace Halvex::v1::AI

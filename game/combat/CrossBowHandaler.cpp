/*
 * Carries one operation of the crossbow from start to cancel or shot, keeping animator, buttons,
 * hero state and level manager in step. StartAction puts the hero in Triggering; CancelAction and
 * ExitAction both return him to Idle and clear the registered crossbow. After a shot, `launched`
 * blocks a new offer until LaunchedEvent ends the reload.
 */
#include "game/combat/CrossBowHandaler.h"

#include "game/ai/BossBaseAI.h"
#include "game/characters/Player.h"
#include "game/combat/CrossBow.h"
#include "game/managers/GameManager.h"
#include "game/managers/UIManager.h"

namespace Halvex::v1::Conbact {

using Characters::Player;
using Managers::GameManager;
using Managers::UIManager;

HALVEX_REGISTER(CrossBowHandaler, engine::Behaviour) {
    HALVEX_FIELDS(ani, launched, effectPosition, shotSound);
    HALVEX_METHODS(StartAction, CancelAction, ExitAction, LaunchedEvent);
}

void CrossBowHandaler::Start() {
    ani = GetComponent<engine::Animator>();
    audioSource = GetComponent<engine::AudioSource>();
}

void CrossBowHandaler::StartAction() {
    Managers::SetState(ani, Clip::Operated);
    if (UIManager* ui = UIManager::instance.get()) Managers::Show(ui->gameUI.pullCrossBowButton, false);
    if (Player* hero = GameManager::LevelHero()) hero->state = Player::State::Triggering;
}

void CrossBowHandaler::CancelAction() {
    Managers::SetState(ani, Clip::Rest);
    if (UIManager* ui = UIManager::instance.get()) Managers::Show(ui->gameUI.releaseCrossBowButton, false);
    if (Player* hero = GameManager::LevelHero()) hero->state = Player::State::Idle;
    if (GameManager* gm = GameManager::instance.get()) gm->crossBow = nullptr;
}

void CrossBowHandaler::ExitAction() {
    // Set before the boss checks, so a shot that hits nothing still needs a reload.
    launched = true;
    if (audioSource && shotSound) audioSource->PlayOneShot(shotSound);
    if (UIManager* ui = UIManager::instance.get()) Managers::Show(ui->gameUI.releaseCrossBowButton, false);
    if (Player* hero = GameManager::LevelHero()) hero->state = Player::State::Idle;
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    gm->crossBow = nullptr;
    AI::BossBaseAI* boss = gm->boss.get();
    if (!boss || boss->drop) return;
    // The bolt counts only when the boss is on the covered path: with `effectPosition` 2, a boss
    // at 1 takes no damage.
    if (boss->position == effectPosition) {
        boss->RemoveThreadHoldHealth();
        boss->TakeDamage(kBoltDamage);
    }
    if (boss->threadHoldHealth <= 0) boss->hit = true;
}

// "State" stays Operated through the reload; clearing `launched` here lets CrossBow offer the
// button again.
void CrossBowHandaler::LaunchedEvent() {
    launched = false;
    Managers::SetState(ani, Clip::Rest);
}

}  // namespace Halvex::v1::Conbact

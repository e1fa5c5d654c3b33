/*
 * Lets the hero trade the stick for an open door. OnTriggerStay picks what to show from hasStick,
 * and OnTriggerExit withdraws both the button and the hint. Activate uses the stick up at once and
 * leaves the opening to the coroutine Open.
 */
#include "game/events/TwoDoorEvent.h"

#include "engine/physics/Collider.h"
#include "game/characters/Player.h"
#include "game/managers/GameManager.h"
#include "game/managers/UIManager.h"

namespace Halvex::v1::Events {

using Managers::GameManager;
using Managers::UIManager;

HALVEX_REGISTER(TwoDoorEvent, Managers::ContextEvent) {
    HALVEX_FIELDS(ani, stick);
    HALVEX_METHODS(Activate);
}

// Any collider resting in the trigger shows the hint while the hero has no stick, as the hero does.
void TwoDoorEvent::OnTriggerStay(engine::Collider* other) {
    GameManager* gm = GameManager::instance.get();
    UIManager* ui = UIManager::instance.get();
    Characters::Player* hero = GameManager::LevelHero();
    if (!hero || !ui) return;
    if (hero->hasStick && other->CompareTag("Player")) {
        gm->twoDoorEvent = this;
        Managers::Show(ui->gameUI.putstickButton, true);
    }
    if (!hero->hasStick) Managers::Show(ui->gameUI.gateDoorInfo, true);
}

void TwoDoorEvent::OnTriggerExit(engine::Collider* other) {
    if (!other->CompareTag("Player")) return;
    if (GameManager* gm = GameManager::instance.get()) gm->twoDoorEvent = nullptr;
    if (UIManager* ui = UIManager::instance.get()) {
        Managers::Show(ui->gameUI.putstickButton, false);
        Managers::Show(ui->gameUI.gateDoorInfo, false);
    }
}

void TwoDoorEvent::Activate() {
    UIManager* ui = UIManager::instance.get();
    if (stick) stick->SetActive(true);
    if (ui) Managers::Show(ui->gameUI.stickIcon, false);
    // The trigger has to go off because hasStick turns false next: OnTriggerStay would then show
    // the hint at a door already served.
    if (auto* trigger = GetComponent<engine::BoxCollider>()) trigger->SetEnabled(false);
    if (Characters::Player* hero = GameManager::LevelHero()) hero->hasStick = false;
    if (ui) Managers::Show(ui->gameUI.putstickButton, false);
    StartCoroutine(Open());
}

// Runs apart from Activate, so the stick is seen in the door for kOpenDelay, 1 second, before the
// leaves move.
engine::Coroutine TwoDoorEvent::Open() {
    co_await engine::WaitForSeconds(kOpenDelay);
    if (ani) ani->SetInteger("State", 1);
}

}  // namespace Halvex::v1::Events

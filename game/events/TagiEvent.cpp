/*
 * Offers the way into a room while the hero stands in the trigger, and moves hero and view inside
 * on Activate. OnTriggerStay renews the registration and the button for as long as the contact
 * lasts, and OnTriggerExit withdraws both. FixedUpdate works apart from the trigger and only looks
 * at the hero's stick.
 */
#include "game/events/TagiEvent.h"

#include "engine/physics/Collider.h"
#include "game/characters/Player.h"
#include "game/managers/GameManager.h"
#include "game/managers/UIManager.h"

namespace Halvex::v1::Events {

using Managers::GameManager;
using Managers::UIManager;

HALVEX_REGISTER(TagiEvent, Managers::ContextEvent) {
    HALVEX_FIELDS(interiorSpawnPoint, camTarget, battleCam, tagiCam, exitEvent);
    HALVEX_METHODS(Activate);
}

void TagiEvent::FixedUpdate() {
    Characters::Player* hero = GameManager::LevelHero();
    // Only ever switches the exit on: losing the stick later does not hide it again.
    if (hero && hero->hasStick && exitEvent) exitEvent->SetActive(true);
}

void TagiEvent::OnTriggerStay(engine::Collider* other) {
    if (!other->CompareTag("Player")) return;
    if (GameManager* gm = GameManager::instance.get()) gm->tagiEvent = this;
    if (UIManager* ui = UIManager::instance.get()) Managers::Show(ui->gameUI.enterTagiRoomButton, true);
}

void TagiEvent::OnTriggerExit(engine::Collider* other) {
    if (!other->CompareTag("Player")) return;
    if (GameManager* gm = GameManager::instance.get()) gm->tagiEvent = nullptr;
    if (UIManager* ui = UIManager::instance.get()) Managers::Show(ui->gameUI.enterTagiRoomButton, false);
}

void TagiEvent::Activate() {
    Characters::Player* hero = GameManager::LevelHero();
    // Leaves before the cameras are touched, so the view never moves inside without the hero.
    if (!hero || !interiorSpawnPoint) return;
    engine::Quaternion facing = interiorSpawnPoint->rotation();
    hero->transform()->SetPositionAndRotation(interiorSpawnPoint->position(), facing);
    if (camTarget) camTarget->SetRotation(facing);
    if (battleCam) battleCam->SetEnabled(false);
    if (tagiCam) tagiCam->SetEnabled(true);
}

}  // namespace Halvex::v1::Events

/*
 * Ends the arena visit when a collider tagged "Player" enters; the save and the menu are each
 * skipped if their manager is absent.
 */
#include "game/events/Gate.h"

#include "engine/physics/Collider.h"
#include "game/managers/DataManager.h"
#include "game/managers/UIManager.h"

namespace Halvex::v1::Events {

HALVEX_REGISTER(Gate, engine::Behaviour) {}

void Gate::OnTriggerEnter(engine::Collider* other) {
    if (!other->gameObject()->CompareTag("Player")) return;
    // Comes before the menu load, so the coins are written before the arena is left.
    if (Managers::DataManager* dm = Managers::DataManager::instance.get()) dm->SaveCoin();
    if (Managers::UIManager* ui = Managers::UIManager::instance.get()) ui->LoadMenu(false);
}

}  // namespace Halvex::v1::Events

/*
 * Start caches the managers and the hero once, and the trigger callbacks then drive the pull
 * button through those references, skipping whichever is null.
 */
#include "game/events/BlockEvent.h"

#include "engine/physics/Collider.h"
#include "game/characters/Player.h"
#include "game/managers/GameManager.h"
#include "game/managers/UIManager.h"

namespace Halvex::v1::Events {

HALVEX_REGISTER(BlockEvent, engine::Behaviour) { HALVEX_FIELDS(ownerBlock, gManager, uiManager, player); }

void BlockEvent::Start() {
    gManager = Managers::GameManager::instance;
    uiManager = Managers::UIManager::instance;
    player = Managers::GameManager::LevelHero();
}

void BlockEvent::OnTriggerStay(engine::Collider* other) {
    // While the hero is pulling, the stay callback leaves the registered block and the button as
    // they are.
    if (!other->CompareTag("Player") || !player || player->state == Characters::Player::State::Pulling) return;
    if (gManager) gManager->cacheBlock = ownerBlock;
    if (uiManager) Managers::Show(uiManager->gameUI.pullButton, true);
}

// Only the button changes here; cacheBlock still holds this block after the hero leaves.
void BlockEvent::OnTriggerExit(engine::Collider* other) {
    if (other->CompareTag("Player") && uiManager) Managers::Show(uiManager->gameUI.pullButton, false);
}

}  // namespace Halvex::v1::Events

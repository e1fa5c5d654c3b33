/*
 * Swaps the pushed stone for the placed one once, when the hero enters while a stone is
 * registered.
 */
#include "game/events/StonePlacerEvent.h"

#include "engine/physics/Collider.h"
#include "game/characters/Player.h"
#include "game/managers/GameManager.h"

namespace Halvex::v1::Events {

HALVEX_REGISTER(StonePlacerEvent, engine::Behaviour) { HALVEX_FIELDS(targetStone, currentStone); }

void StonePlacerEvent::OnTriggerEnter(engine::Collider* other) {
    Managers::GameManager* gm = Managers::GameManager::instance.get();
    // Without cacheStoneOwl the hero's visit changes nothing, and the trigger stays on for a later
    // one.
    if (!other->CompareTag("Player") || !gm || !gm->cacheStoneOwl) return;
    if (targetStone) targetStone->SetActive(true);
    if (currentStone) currentStone->SetActive(false);
    if (Characters::Player* hero = Managers::GameManager::LevelHero()) hero->DisablePullBlockInput();
    gameObject()->SetActive(false);
}

}  // namespace Halvex::v1::Events

/*
 * Hands control to the boss when a collider tagged Player enters: it starts the intro, registers
 * the boss with the game manager, then switches its own object off so a second entry cannot
 * restart the intro.
 */
#include "game/ai/NatSayarEvent.h"

#include "engine/core/Debug.h"
#include "engine/physics/Collider.h"
#include "game/ai/NatSayarAI.h"
#include "game/managers/GameManager.h"

namespace Halvex::v1::Events {

HALVEX_REGISTER(NatSayarEvent, engine::Behaviour) { HALVEX_FIELDS(boss, blocker); }

void NatSayarEvent::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    if (!boss) {
        engine::Debug::LogWarning("NatSayarEvent " + gameObject()->name + ": no boss to start");
        return;
    }
    boss->StartInitial();
    if (Managers::GameManager* gm = Managers::GameManager::instance.get()) gm->boss = boss.get();
    gameObject()->SetActive(false);
}

}  // namespace Halvex::v1::Events

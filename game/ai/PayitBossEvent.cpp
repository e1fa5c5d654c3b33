/*
 * Hands the hero's entry into a trigger volume over to the boss's StartIntro.
 */
#include "game/ai/PayitBossEvent.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/ai/PayitAI.h"

namespace Halvex::v1::Events {

HALVEX_REGISTER(PayitBossEvent, engine::Behaviour) { t.Field("payitAI", &PayitBossEvent::payitAI); }

void PayitBossEvent::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    if (!payitAI) {
        engine::Debug::LogWarning("PayitBossEvent " + gameObject()->name + ": no payitAI to start");
        return;
    }
    payitAI->StartIntro();
    // Reached only once a boss was started, so a volume without one stays active and warns again
    // at the next entry.
    gameObject()->SetActive(false);
}

}  // namespace Halvex::v1::Events

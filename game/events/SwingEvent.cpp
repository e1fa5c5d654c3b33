#include "game/events/SwingEvent.h"

#include "engine/physics/Collider.h"
#include "game/managers/DeadEvent.h"

namespace Halvex::v1::Events {

HALVEX_REGISTER(SwingEvent, engine::Behaviour) { HALVEX_FIELDS(ani, deadEvent); }

void SwingEvent::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    if (ani) ani->SetInteger("State", 1);
    // The zone may be gone already (it killed once with killAfterHit): the blade still swings.
    if (deadEvent) deadEvent->StartActive();
    gameObject()->SetActive(false);
}

}  // namespace Halvex::v1::Events

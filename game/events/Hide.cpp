/*
 * Deactivates its own object when a collider tagged "Player" enters; nothing here reactivates it.
 */
#include "game/events/Hide.h"

#include "engine/physics/Collider.h"

HALVEX_REGISTER(Hide, engine::Behaviour) {}

void Hide::OnTriggerEnter(engine::Collider* other) {
    if (other->CompareTag("Player")) gameObject()->SetActive(false);
}

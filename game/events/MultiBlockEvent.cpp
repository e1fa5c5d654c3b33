/*
 * Polls the plates' `received` flags rather than their eased values, so the door need not wait for
 * either plate's blend.
 */
#include "game/events/MultiBlockEvent.h"

namespace Halvex::v1::Events {

HALVEX_REGISTER(MultiBlockEvent, engine::Behaviour) { HALVEX_FIELDS(targetAnimator, amount, block1, block2); }

void MultiBlockEvent::Update() {
    if (!targetAnimator) return;
    if (block1 && block2 && block1->received && block2->received) targetAnimator->SetInteger("State", 1);
    targetAnimator->SetFloat("Blend", amount);
}

}  // namespace Halvex::v1::Events

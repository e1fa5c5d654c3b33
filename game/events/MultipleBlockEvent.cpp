/*
 * Eases one shared value from the state of both receivers; an unset receiver counts as empty.
 */
#include "game/events/MultipleBlockEvent.h"

#include "engine/math/Mathf.h"

namespace Halvex::v1::Events {

HALVEX_REGISTER(MultipleBlockEvent, engine::Behaviour) {
    HALVEX_FIELDS(blockReceiverA, blockReceiverB, targetAnimator, lifeTimeActivation, amount);
}

void MultipleBlockEvent::Update() {
    bool both = blockReceiverA && blockReceiverB && blockReceiverA->received && blockReceiverB->received;
    if (!both && lifeTimeActivation) return;
    // From 0 the first frames give 0.1, 0.19 and 0.271, so the pace follows the frame rate.
    amount = engine::Mathf::Lerp(amount, both ? 1.0f : 0.0f, kEase);
    if (targetAnimator) targetAnimator->SetFloat("Amount", amount);
}

}  // namespace Halvex::v1::Events

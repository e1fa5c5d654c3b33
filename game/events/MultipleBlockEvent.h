#pragma once
// Two receivers blending a door together: while both are received the float "Amount" of
// `targetAnimator` eases towards 1 by a tenth of the distance each frame. When one is empty it
// eases back to 0, or, with `lifeTimeActivation`, stays where it is.
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "game/events/BlockReceiver.h"

namespace Halvex::v1::Events {

class MultipleBlockEvent : public engine::Behaviour {
    HALVEX_TYPE(MultipleBlockEvent)
public:
    static constexpr float kEase = 0.1f;

    engine::Ref<BlockReceiver> blockReceiverA;
    engine::Ref<BlockReceiver> blockReceiverB;
    engine::Ref<engine::Animator> targetAnimator;
    bool lifeTimeActivation = false;

protected:
    void Update() override;

private:
    float amount = 0;
};

}  // namespace Halvex::v1::Events

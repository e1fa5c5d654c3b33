#pragma once
// Two plates that open a door for good once both are pressed at the same moment: the integer
// "State" of `targetAnimator` becomes 1 and is never set back.
#include "engine/anim/Animator.h"
#include "game/events/SingleBlockEvent.h"

namespace Halvex::v1::Events {

class MultiBlockEvent : public engine::Behaviour {
    HALVEX_TYPE(MultiBlockEvent)
public:
    engine::Ref<engine::Animator> targetAnimator;
    engine::Ref<SingleBlockEvent> block1;
    engine::Ref<SingleBlockEvent> block2;

protected:
    void Update() override;

private:
    float amount = 0;  // written to "Blend"; stays 0
};

}  // namespace Halvex::v1::Events

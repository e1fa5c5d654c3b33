#pragma once
// The slot a pushable stone goes into: when the hero walks in while pulling a stone (one is
// registered with the level manager), the placed stone appears, the pushed one vanishes, the
// hero lets go and the placer switches itself off.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace Halvex::v1::Events {

class StonePlacerEvent : public engine::Behaviour {
    HALVEX_TYPE(StonePlacerEvent)
public:
    engine::Ref<engine::GameObject> targetStone;   // the stone in its final place, hidden at first
    engine::Ref<engine::GameObject> currentStone;  // the pushable stone

protected:
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace Halvex::v1::Events

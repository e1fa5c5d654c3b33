#pragma once
#include "engine/core/Behaviour.h"

namespace Halvex::v1::AI {
class PayitAI;
}

namespace Halvex::v1::Events {

// The volume that starts the Payit intro when the hero walks in; it fires once.
class PayitBossEvent : public engine::Behaviour {
    HALVEX_TYPE(PayitBossEvent)
public:
    engine::Ref<AI::PayitAI> payitAI;

protected:
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace Halvex::v1::Events

#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace Halvex::v1::AI {
class NatSayarAI;
}

namespace Halvex::v1::Events {

// The volume that starts the NatSayar fight when the hero walks in; it fires once.
class NatSayarEvent : public engine::Behaviour {
    HALVEX_TYPE(NatSayarEvent)
public:
    engine::Ref<AI::NatSayarAI> boss;
    engine::Ref<engine::GameObject> blocker;  // the boss closes the arena itself

protected:
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace Halvex::v1::Events

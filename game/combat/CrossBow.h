#pragma once
#include "engine/core/Behaviour.h"
#include "game/combat/CrossBowHandaler.h"

namespace Halvex::v1::Conbact {

// The reach volume of a crossbow: while a boss is active and the crossbow is loaded, the hero
// standing in it is offered the operate button and the level manager keeps this crossbow.
class CrossBow : public engine::Behaviour {
    HALVEX_TYPE(CrossBow)
public:
    engine::Ref<CrossBowHandaler> handaler;

    void StartAction();
    void StopAction();

protected:
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
};

}  // namespace Halvex::v1::Conbact

#pragma once
// A stick lying in the level: the hero walking in picks it up (it shows on the HUD) and it is gone.
#include "engine/core/Behaviour.h"

namespace Halvex::v1::Events {

class Stick : public engine::Behaviour {
    HALVEX_TYPE(Stick)
protected:
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace Halvex::v1::Events

#pragma once
// The arena's exit: the hero walking into its trigger writes the coins earned to the save file
// and goes back to the main menu.
#include "engine/core/Behaviour.h"

namespace Halvex::v1::Events {

class Gate : public engine::Behaviour {
    HALVEX_TYPE(Gate)
protected:
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace Halvex::v1::Events

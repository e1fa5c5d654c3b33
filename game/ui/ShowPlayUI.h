#pragma once
#include "engine/core/Behaviour.h"

namespace Halvex::v1::UI {

// The start screen's play trigger: whatever enters its volume (no tag test) brings up the play
// button.
class ShowPlayUI : public engine::Behaviour {
    HALVEX_TYPE(ShowPlayUI)
protected:
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace Halvex::v1::UI

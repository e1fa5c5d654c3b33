#pragma once
// Switches its object off `duration` seconds after each activation. An activation while an
// earlier one is still counting adds a second switch-off; the earlier one is not cancelled.
#include "engine/core/Behaviour.h"

namespace Halvex::v1::Utilities {

class DisableByTimer : public engine::Behaviour {
    HALVEX_TYPE(DisableByTimer)
public:
    float duration = 0;  // seconds

    void Disable();

protected:
    void OnEnable() override;
};

}  // namespace Halvex::v1::Utilities

#pragma once
#include "engine/core/Behaviour.h"

namespace halvex::demo {

// Turns about the world up axis at `degreesPerSecond`, once per fixed step.
class Spinner : public engine::Behaviour {
    HALVEX_TYPE(Spinner)
public:
    float degreesPerSecond = 90.0f;

protected:
    void FixedUpdate() override;
};

}  // namespace halvex::demo

#pragma once
#include "engine/core/Behaviour.h"

namespace Halvex::Demo {

// Turns about the world up axis at `degreesPerSecond`, once per fixed step.
class Spinner : public engine::Behaviour {
    HALVEX_TYPE(Spinner)
public:
    float degreesPerSecond = 90.0f;

protected:
    void FixedUpdate() override;
};

}  // namespace Halvex::Demo

#pragma once
// A spinning decoration: turns about its own z axis.
#include "engine/core/Behaviour.h"

class Rotator : public engine::Behaviour {
    HALVEX_TYPE(Rotator)
public:
    float speed = 0;  // degrees per second

protected:
    void Update() override;
};

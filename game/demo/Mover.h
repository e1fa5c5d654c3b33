#pragma once
#include "engine/core/Behaviour.h"

namespace Halvex::Demo {

// Walks back and forth along its own forward axis, turning around every `distance` units.
class Mover : public engine::Behaviour {
    HALVEX_TYPE(Mover)
public:
    float speed = 2.0f;
    float distance = 4.0f;
    // Turns back at once (callable by name, e.g. from an input file).
    void TurnAround();

protected:
    void Update() override;

private:
    float travelled = 0;
};

}  // namespace Halvex::Demo

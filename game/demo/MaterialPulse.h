#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace Halvex::Demo {

// Sweeps one float property of its renderer's own material between `low` and `high` and back
// every `period` seconds, to show what the renderer makes of the game's shader properties.
class MaterialPulse : public engine::Behaviour {
    HALVEX_TYPE(MaterialPulse)
public:
    std::string property;
    float low = 0;
    float high = 1;
    float period = 2;

protected:
    void Update() override;

private:
    float value = 0;
};

}  // namespace Halvex::Demo

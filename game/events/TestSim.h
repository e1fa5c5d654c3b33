#pragma once
// A button target that opens the scene named like its own object.
#include "engine/core/Behaviour.h"

class TestSim : public engine::Behaviour {
    HALVEX_TYPE(TestSim)
public:
    void loadScene();
};

#pragma once
#include "engine/core/Behaviour.h"

namespace Halvex::Demo {

// Switches the render settings from input files and buttons: the quality profile and fog.
class DemoSettings : public engine::Behaviour {
    HALVEX_TYPE(DemoSettings)
public:
    void SetQuality(int level);
    void SetFog(bool on);
};

}  // namespace Halvex::Demo

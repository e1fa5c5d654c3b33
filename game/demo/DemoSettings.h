#pragma once
#include "engine/core/Behaviour.h"

namespace Halvex::Demo {

// Switches the render settings from input files and buttons: the quality profile, its bloom and
// edge smoothing, and fog.
class DemoSettings : public engine::Behaviour {
    HALVEX_TYPE(DemoSettings)
public:
    void SetQuality(int level);
    // The current profile, but with the bloom on or off.
    void SetBloom(bool on);
    // The current profile, but with the edges smoothed or not.
    void SetSmoothEdges(bool on);
    void SetFog(bool on);
};

}  // namespace Halvex::Demo

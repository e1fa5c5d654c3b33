#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/media/AudioClip.h"

namespace Halvex::Demo {

// Walks over the ground as the axes "Horizontal" and "Vertical" say (keys, the on-screen
// joystick or a game controller), facing where it goes; Space makes it flash as if hit and
// plays `hitSound` through its audio source.
class AxisMover : public engine::Behaviour {
    HALVEX_TYPE(AxisMover)
public:
    float speed = 4;  // world units per second at full tilt
    float limit = 9;  // stays within this distance of the centre on x and z
    std::shared_ptr<engine::AudioClip> hitSound;

protected:
    void Update() override;

private:
    float flash = 0;  // seconds of flash left
};

}  // namespace Halvex::Demo

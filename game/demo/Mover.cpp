/*
 * Steps forward each frame and adds up the distance walked, turning around once it reaches the leg
 * length.
 */
#include "game/demo/Mover.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace Halvex::Demo {

HALVEX_REGISTER(Mover, engine::Behaviour) {
    HALVEX_FIELDS(speed, distance, travelled);
    HALVEX_METHODS(TurnAround);
}

void Mover::TurnAround() {
    // Drops any overshoot: a turn at 4.1 of 4 units still starts the next leg from 0.
    travelled = 0;
    transform()->Rotate({0, 180, 0});
    engine::Debug::Log(name() + " turned at frame " + std::to_string(engine::Time::frameCount()));
}

void Mover::Update() {
    float step = speed * engine::Time::deltaTime();
    transform()->Translate(engine::Vector3::forward() * step);
    travelled += step;
    if (travelled >= distance) TurnAround();
}

}  // namespace Halvex::Demo

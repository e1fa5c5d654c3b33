/*
 * Scales each turn by the delta time: at 90 degrees per second, a 0.02 s step turns 1.8 degrees.
 */
#include "game/demo/Spinner.h"

#include "engine/core/Time.h"

namespace Halvex::Demo {

HALVEX_REGISTER(Spinner, engine::Behaviour) { t.Field("degreesPerSecond", &Spinner::degreesPerSecond); }

void Spinner::FixedUpdate() {
    transform()->Rotate(engine::Vector3::up(), degreesPerSecond * engine::Time::deltaTime(), engine::Space::World);
}

}  // namespace Halvex::Demo

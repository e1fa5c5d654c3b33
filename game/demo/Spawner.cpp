/*
 * Start launches one coroutine that waits, makes a copy, counts it and schedules its removal,
 * until enough are made or the crate is found missing.
 */
#include "game/demo/Spawner.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace Halvex::Demo {

HALVEX_REGISTER(Spawner, engine::Behaviour) { HALVEX_FIELDS(crate, interval, lifetime, count, spawned); }

void Spawner::Start() { StartCoroutine(SpawnLoop()); }

engine::Coroutine Spawner::SpawnLoop() {
    while (spawned < count && crate) {
        co_await engine::WaitForSeconds(interval);
        // Each copy appears one unit higher than the last: offsets 1, 2 and 3 for spawned 0, 1 and
        // 2.
        engine::Vector3 at = transform()->position() + engine::Vector3::up() * (1.0f + static_cast<float>(spawned));
        engine::GameObject* copy = Instantiate(crate.get(), at, engine::Quaternion::identity());
        ++spawned;
        Destroy(copy, lifetime);
        engine::Debug::Log("spawned " + copy->name + " #" + std::to_string(spawned) + " at frame " +
                           std::to_string(engine::Time::frameCount()));
    }
}

}  // namespace Halvex::Demo

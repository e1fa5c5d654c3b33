#pragma once
#include "engine/core/Behaviour.h"

namespace Halvex::Demo {

// Every `interval` seconds makes a copy of `crate` above itself, which disappears after
// `lifetime` seconds; stops after `count` copies.
class Spawner : public engine::Behaviour {
    HALVEX_TYPE(Spawner)
public:
    engine::Ref<engine::GameObject> crate;
    float interval = 1.0f;
    float lifetime = 2.5f;
    int count = 3;

protected:
    void Start() override;

private:
    engine::Coroutine SpawnLoop();
    int spawned = 0;
};

}  // namespace Halvex::Demo

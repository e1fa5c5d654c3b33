#pragma once
// The small content folder of media fixtures (clips, materials, textures).
#include <cstdlib>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/World.h"

namespace engine::test {

inline std::string MediaFixtureDir() {
    const char* root = std::getenv("HALVEX_SOURCE_DIR");
    return std::string(root ? root : ".") + "/tests/fixtures/media";
}

// A dormant object with one component of type T, set up by `init` before the object wakes
// (so fields such as playOnAwake take effect as if loaded from a scene).
template <class T, class F>
T* AddAndWake(World& world, const std::string& name, F&& init) {
    GameObject* go = world.NewObject(name, world.activeScene());
    auto* c = world.AddComponentDormant<T>(go);
    init(*c);
    world.Awaken(go);
    return c;
}

}  // namespace engine::test

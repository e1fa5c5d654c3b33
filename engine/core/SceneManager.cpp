/*
 * Hands scene requests and listeners on to the current world, so one must exist before any call.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/World.h"

namespace engine::SceneManager {

void LoadScene(const std::string& name) { World::current()->LoadScene(name); }

ActiveScene GetActiveScene() {
    Scene* s = World::current()->activeScene();
    // With no active scene the name is empty, so callers have no null to handle.
    return ActiveScene{s ? s->name : std::string()};
}

void OnActiveSceneChanged(Object* owner, std::function<void(const std::string&, const std::string&)> fn) {
    World::current()->OnActiveSceneChanged(owner, std::move(fn));
}

void OnSceneLoadFailed(Object* owner, std::function<void(const std::string&, const std::string&)> fn) {
    World::current()->OnSceneLoadFailed(owner, std::move(fn));
}

}  // namespace engine::SceneManager

#pragma once
#include <functional>
#include <string>

namespace engine {

class Object;

namespace SceneManager {

struct ActiveScene {
    std::string name;
};

// Loads the named scene at the end of this frame: every object not kept with DontDestroyOnLoad
// is destroyed, the new scene's objects wake, the active-scene-changed listeners are told, and
// the new objects' Starts run before its first step. An unknown name is logged, not fatal.
void LoadScene(const std::string& name);
ActiveScene GetActiveScene();
// Listeners tied to `owner` fall silent once it is destroyed.
void OnActiveSceneChanged(Object* owner, std::function<void(const std::string& from, const std::string& to)> fn);
// Told when a load asked for with LoadScene fails; the running scene stays. Tied to `owner` as above.
void OnSceneLoadFailed(Object* owner, std::function<void(const std::string& name, const std::string& error)> fn);

}  // namespace SceneManager
}  // namespace engine

// Scene loading: requested and immediate loads, reloads of the running scene, and the listeners
// told about them.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/World.h"
#include "engine/core/detail/WorldInternal.h"

namespace engine {

// Replaces the running scene by building the new one dormant first and tearing down the old one
// only once that has worked, so a failed build leaves the game as it was. LoadScene merely records
// a name that World::Step picks up at the end of the frame; LoadSceneNow and ReloadActiveScene
// load inside the call. All of them go through DoSceneLoad.
void World::LoadScene(const std::string& name) {
    pendingScene_ = name;
    hasPendingScene_ = true;
}

void World::LoadSceneNow(const std::string& name) {
    std::string error;
    if (!DoSceneLoad(name, error)) throw std::runtime_error(error);
}

bool World::ReloadActiveScene(std::string& error) {
    if (!activeScene_) {
        error = "no scene is running";
        return false;
    }
    // Copied, because the load destroys the scene that holds the name.
    const std::string name = activeScene_->name;
    // Emptying the templates and the asset cache makes the builder fetch content afresh; both are
    // put back if the load fails.
    std::map<std::string, GameObject*> previousTemplates = std::exchange(templates_, {});
    Assets::Cache previousAssets = Assets::TakeCache();
    if (DoSceneLoad(name, error)) return true;
    templates_ = std::move(previousTemplates);
    Assets::RestoreCache(std::move(previousAssets));
    return false;
}

void World::OnActiveSceneChanged(Object* owner, std::function<void(const std::string&, const std::string&)> fn) {
    // Whether there was an owner is stored apart, to tell a listener without one from a listener
    // whose owner has died.
    sceneListeners_.push_back(SceneListener{Ref<Object>(owner), owner != nullptr, std::move(fn)});
}

void World::OnSceneLoadFailed(Object* owner, std::function<void(const std::string&, const std::string&)> fn) {
    loadFailedListeners_.push_back(SceneListener{Ref<Object>(owner), owner != nullptr, std::move(fn)});
}

void World::NotifyListeners(std::vector<SceneListener>& list, const char* what, const std::string& a,
                            const std::string& b) {
    // Listeners may add listeners; those hear the next notice.
    auto listeners = list;
    for (auto& l : listeners)
        if (!l.hasOwner || l.owner) Guarded(what, [&] { l.fn(a, b); });
    std::erase_if(list, [](const SceneListener& l) { return l.hasOwner && !l.owner; });
}

bool World::DoSceneLoad(const std::string& name, std::string& error) {
    if (!sceneBuilder || (sceneExists && !sceneExists(name))) {
        error = "Scene '" + name + "' couldn't be loaded: there is no such scene in the content";
        return false;
    }
    auto scene = std::make_unique<Scene>();
    scene->name = name;
    try {
        sceneBuilder(*this, name, *scene);
    } catch (const std::exception& e) {
        // DiscardDormant erases from the scene's own list, so the walk needs a copy.
        std::vector<GameObject*> roots = scene->roots;
        for (auto r = roots.rbegin(); r != roots.rend(); ++r) DiscardDormant(*r);
        Compact();
        error = "Scene '" + name + "' couldn't be loaded: " + e.what();
        return false;
    }
    // Copied before the old scene is freed; it is empty on the first load.
    std::string from = activeScene_ ? activeScene_->name : std::string();
    for (auto& s : scenes_) {
        std::vector<GameObject*> roots = s->roots;
        for (GameObject* r : roots) DestroyNow(r, false);
        s->roots.clear();
    }
    Compact();
    scenes_.clear();
    paused_ = false;
    // Taken before the move below empties the pointer.
    activeScene_ = scene.get();
    scenes_.push_back(std::move(scene));
    // Awake may add roots or move them to the persistent scene, so a copy is walked.
    std::vector<GameObject*> roots = activeScene_->roots;
    for (GameObject* r : roots) Awaken(r);
    ForEachService([&](Service& s) { Guarded("scene loaded", [&] { s.SceneLoaded(*activeScene_); }); });
    NotifyListeners(sceneListeners_, "active scene changed", from, name);
    return true;
}

}  // namespace engine

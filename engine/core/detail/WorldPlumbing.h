#pragma once
// The lifecycle calls objects make into their world: an object switched on or off, a component
// enabled or added, a parent changed, a sequence started inside another. Only the core module's
// objects make them; game code goes through GameObject, Component, Transform and Behaviour.
#include <memory>

#include "engine/core/World.h"

namespace engine::detail {

class WorldPlumbing {
public:
    static void SetActive(World& w, GameObject* go, bool active) { w.SetActive(go, active); }
    static void SetEnabled(World& w, Component* c, bool enabled) { w.SetEnabled(c, enabled); }
    static void ComponentAdded(World& w, Component* c) { w.ComponentAdded(c); }
    static void HierarchyChanged(World& w, GameObject* go) { w.HierarchyChanged(go); }
    // Runs a coroutine started inside another (nested awaits) under the same owner.
    static std::shared_ptr<CoroutineTask> StartNested(World& w, CoroutineTask* parent, Coroutine::Handle child) {
        return w.StartNested(parent, child);
    }
};

}  // namespace engine::detail

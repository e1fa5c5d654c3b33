#pragma once
// A named, tagged object in a scene with a transform and components. Objects created by scene
// loading and Instantiate are owned by the world; Destroy removes them at the end of the frame.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Arg.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class World;
struct Scene;

class GameObject final : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activating runs Awake/OnEnable for what becomes active; deactivating runs OnDisable and
    // stops the coroutines of every behaviour below.
    void SetActive(bool active);
    bool CompareTag(const std::string& t) const { return tag == t; }
    bool isTemplate() const { return isTemplate_; }

    // On a live object the component's Awake/OnEnable run at once.
    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(TypeOf<T>()));
    }
    Component* AddComponent(const TypeDesc* type);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    Component* GetComponent(const TypeDesc* type) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Changes whenever a component is added or removed: lets a cache of components know it is stale.
    uint32_t componentsVersion() const { return componentsVersion_; }

    // Calls the registered method on every component of this object that has it; an argument
    // converts as for buttons. Returns how many were called.
    int SendMessage(const std::string& method, const Arg& arg = {});

    // A new live, active object at the root of the active scene.
    static GameObject* Create(const std::string& name);
    // By name, or by "A/B" path from a root; active objects only.
    static GameObject* Find(const std::string& nameOrPath);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

    static const TypeDesc* HalvexBuildType();
    friend const TypeDesc* HalvexTypeOf(const GameObject*) noexcept;

private:
    // GetComponentsInChildren into one list, in the same order: no list per level of the tree.
    template <class T>
    void AppendComponentsInChildren(std::vector<T*>& out, bool includeInactive) const;
    friend class World;
    friend class Transform;
    friend class Component;
    GameObject();
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    World* world_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    uint32_t componentsVersion_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool live_ = false;  // lifecycle calls happen (not a template, not being loaded)
    bool isTemplate_ = false;
    bool destroying_ = false;
    uint64_t order_ = 0;  // creation order: scene order for the frame phases
    size_t slot_ = 0;     // index in the world's object list
};

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (!c->destroying_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->destroying_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* c : transform_->children())
        if (T* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    AppendComponentsInChildren(out, includeInactive);
    return out;
}

template <class T>
void GameObject::AppendComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
        if (!c->destroying_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* c : transform_->children()) c->gameObject()->AppendComponentsInChildren(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool inc) const {
    return gameObject_->GetComponentInChildren<T>(inc);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

}  // namespace engine

/*
 * Forwards changes to a game object, such as activation and new components, to the world that
 * holds it, and answers lookups by name, path or tag. The static calls work on the current world
 * and use it unchecked, so one must exist first. Name and tag lookups skip objects that are
 * inactive in the hierarchy.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/core/detail/WorldPlumbing.h"

namespace engine {

GameObject::GameObject() = default;

void GameObject::SetActive(bool active) {
    // Without a world only the object's own flag changes, and no lifecycle work is started here.
    if (world_)
        detail::WorldPlumbing::SetActive(*world_, this, active);
    else
        activeSelf_ = active;
}

Component* GameObject::AddComponent(const TypeDesc* type) {
    // Needs a world, unlike SetActive. The component is added dormant first, and only then is the
    // world told of it.
    Component* c = world_->AddComponentDormant(this, type);
    detail::WorldPlumbing::ComponentAdded(*world_, c);
    return c;
}

Component* GameObject::GetComponent(const TypeDesc* type) const {
    for (auto& c : components_)
        if (!c->destroying_ && c->type()->IsA(type)) return c.get();
    return nullptr;
}

int GameObject::SendMessage(const std::string& method, const Arg& arg) {
    int called = 0;
    // Handlers may add components; walk a snapshot.
    std::vector<Ref<Component>> targets;
    for (auto& c : components_) targets.emplace_back(c.get());
    for (auto& r : targets) {
        // The Ref reads as none if an earlier handler led to this component being freed, so it is
        // skipped.
        Component* c = r.get();
        if (!c) continue;
        const MethodDesc* m = c->type()->FindMethod(method);
        if (!m) continue;
        Arg a;
        // An argument that cannot be converted is logged and not counted, and the remaining
        // components still get the message.
        if (!CoerceArg(arg, m->arg, a)) {
            Debug::LogError(name + ": " + c->type()->name + "." + method + " takes " + ArgKindName(m->arg));
            continue;
        }
        m->invoke(c, a);
        ++called;
    }
    return called;
}

GameObject* GameObject::Create(const std::string& name) {
    World* w = World::current();
    GameObject* go = w->NewObject(name, w->activeScene());
    w->Awaken(go);
    return go;
}

GameObject* GameObject::Find(const std::string& nameOrPath) {
    World* w = World::current();
    if (nameOrPath.find('/') != std::string::npos) {
        for (Scene* s : {w->persistentScene(), w->activeScene()}) {
            if (!s) continue;
            GameObject* g = w->FindByPath(*s, nameOrPath);
            // An inactive match in the persistent scene does not end the search; the active scene
            // is tried next.
            if (g && g->activeInHierarchy()) return g;
        }
        return nullptr;
    }
    GameObject* found = nullptr;
    w->ForEachObject([&](GameObject* g) {
        // The walk cannot stop early, so the test on found keeps the first match.
        if (!found && g->activeInHierarchy_ && g->name == nameOrPath) found = g;
    });
    return found;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    GameObject* found = nullptr;
    World::current()->ForEachObject([&](GameObject* g) {
        if (!found && g->activeInHierarchy_ && g->tag == tag) found = g;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    World::current()->ForEachObject([&](GameObject* g) {
        if (g->activeInHierarchy_ && g->tag == tag) out.push_back(g);
    });
    return out;
}

const TypeDesc* GameObject::HalvexBuildType() {
    auto* t = new TypeDesc;
    t->kind = FieldKind::Record;
    t->name = "GameObject";
    t->toObject = [](void* p) -> Object* { return static_cast<GameObject*>(p); };
    // Gives null for an Object that is not a GameObject.
    t->fromObject = [](Object* o) -> void* { return dynamic_cast<GameObject*>(o); };
    return t;
}

const TypeDesc* HalvexTypeOf(const GameObject*) noexcept { return TypeOf<GameObject>(); }

}  // namespace engine

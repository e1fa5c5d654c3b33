// The object store of the world and the lifetime of objects and components: creation, waking,
// activation, copies, destruction and the end-of-frame compaction.
#include <algorithm>
#include <cassert>
#include <functional>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/CoroutineTask.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/core/detail/WorldInternal.h"

namespace engine {
namespace {

// Carries objects from dormant to live to destroyed. Creation and cloning build without callbacks,
// Awaken marks a tree live, and RefreshActive then sends Awake, OnEnable and OnDisable as activity
// changes down the tree. Destroy just queues, and ProcessDestroys tears down at the end of the
// frame. Objects and behaviours know their slot in the world's lists, so removal leaves a hole
// instead of shifting entries under a running loop, and Compact closes the holes and renumbers the
// slots.
void RemapRefs(void* p, const TypeDesc* t, const std::map<const Object*, Object*>& map) {
    // Walks a copied value by its type description, going into records, lists and shared values
    // until it meets object references.
    switch (t->kind) {
        case FieldKind::ObjectRef: {
            Object* o = t->getRef(p);
            if (!o) return;
            auto it = map.find(o);
            // References into the copied tree move to the copy, and others stay. In a cloned
            // turret a field naming its own barrel gets the new barrel, while one naming the
            // player still names the player.
            if (it != map.end()) t->setRef(p, it->second);
            return;
        }
        case FieldKind::Record:
            for (const FieldDesc* f : t->AllFields()) RemapRefs(f->access(p), f->type, map);
            return;
        case FieldKind::List: {
            size_t n = t->listSize(p);
            for (size_t i = 0; i < n; ++i) RemapRefs(t->listAt(p, i), t->element, map);
            return;
        }
        case FieldKind::Shared:
            if (void* r = t->sharedGet(p)) RemapRefs(r, t->element, map);
            return;
        default: return;
    }
}

}  // namespace

using detail::kTimeTolerance;

GameObject* World::NewObject(const std::string& name, Scene* scene, Transform* parent) {
    auto go = std::unique_ptr<GameObject>(new GameObject());
    GameObject* g = go.get();
    g->name = name;
    g->world_ = this;
    g->order_ = nextOrder_++;
    // The index the object will have after the push_back below. ReleaseObject relies on it to find
    // the object without a search.
    g->slot_ = objects_.size();
    auto t = std::make_unique<Transform>();
    t->gameObject_ = g;
    g->transform_ = t.get();
    // The Transform is put in by hand as the first component, since AddComponentDormant refuses
    // that type.
    g->components_.push_back(std::move(t));
    objects_.push_back(std::move(go));
    if (parent) {
        // Under a parent the scene argument is ignored: scene and template flag come from the
        // parent, and the object isn't listed among the scene's roots.
        g->scene_ = parent->gameObject()->scene_;
        g->isTemplate_ = parent->gameObject()->isTemplate_;
        g->transform_->parent_ = parent;
        parent->children_.push_back(g->transform_);
    } else {
        g->scene_ = scene;
        if (scene) scene->roots.push_back(g);
    }
    return g;
}

GameObject* World::NewTemplate(const std::string& name, Transform* parent) {
    // With no scene it is in no root list, and as it isn't live ForEachObject passes over it too.
    GameObject* g = NewObject(name, nullptr, parent);
    g->isTemplate_ = true;
    return g;
}

Component* World::AddComponentDormant(GameObject* go, const TypeDesc* type) {
    if (!type || !type->isComponent || !type->create)
        throw std::runtime_error("'" + (type ? type->name : std::string("?")) +
                                 "' is not a component type that can be added");
    if (type == TypeOf<Transform>()) throw std::runtime_error("an object has exactly one Transform");
    Component* c = type->create();
    c->gameObject_ = go;
    // The object owns the component from here on.
    go->components_.emplace_back(c);
    ++go->componentsVersion_;
    ++componentsEpoch_;
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        // Bit p of phases stands for list p: 0 FixedUpdate, 1 Update, 2 LateUpdate. A value of 5
        // gives entries in lists 0 and 2.
        for (int p = 0; p < 3; ++p)
            if (type->phases & (1u << p)) {
                b->phaseSlot_[p] = phase_[p].size();
                // The entry is off at first. RefreshPhases turns it on once the behaviour is both
                // live and started.
                phase_[p].push_back({b, false});
            }
    }
    return c;
}

void World::ComponentAdded(Component* c) {
    GameObject* go = c->gameObject_;
    // On a dormant or inactive object nothing is called yet; the component wakes when the object
    // becomes active.
    if (go->live_ && go->activeInHierarchy_) Activate(c);
}

void World::Awaken(GameObject* root) {
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        // The whole tree is marked live before any callback runs, so an Awake that switches on
        // another object of the tree takes full effect.
        g->live_ = true;
        for (Transform* c : g->transform_->children_) stack.push_back(c->gameObject());
    }
    Transform* p = root->transform_->parent_;
    // Under an inactive parent nothing wakes now. The objects get their Awake when that parent is
    // switched on.
    RefreshActive(root, !p || p->gameObject()->activeInHierarchy_);
}

void World::DiscardDormant(GameObject* root) {
    std::vector<GameObject*> all{root};
    // The list grows while it is walked, so parents come before their children, and releasing from
    // the back frees the children first.
    for (size_t i = 0; i < all.size(); ++i)
        for (Transform* c : all[i]->transform_->children_) all.push_back(c->gameObject());
    if (Scene* s = root->scene_; s && !root->transform_->parent_) {
        // From the back: a failed scene is discarded last root first, each in constant time.
        auto& r = s->roots;
        // Turns the reverse iterator into a forward one for the same element: in {a, b, c} with
        // root c, the base of the next reverse position points at c.
        if (auto it = std::find(r.rbegin(), r.rend(), root); it != r.rend()) r.erase(std::next(it).base());
    }
    for (auto it = all.rbegin(); it != all.rend(); ++it) ReleaseObject(*it);
}

void World::SetActive(GameObject* go, bool active) {
    if (go->activeSelf_ == active) return;
    // Recorded on dormant objects too, and Awaken goes by it later.
    go->activeSelf_ = active;
    if (!go->live_) return;
    HierarchyChanged(go);
}

void World::HierarchyChanged(GameObject* go) {
    if (!go->live_) return;
    Transform* p = go->transform_->parent_;
    // Worked out from the present parent, so it serves a change of parent as well as a change of
    // the object's own switch.
    RefreshActive(go, !p || p->gameObject()->activeInHierarchy_);
}

void World::RefreshActive(GameObject* go, bool parentActive) {
    bool now = parentActive && go->activeSelf_ && go->live_ && !go->destroying_;
    // An unchanged object ends the descent. If A is switched on while its child B is off itself, B
    // stays inactive and nothing below B is visited.
    if (now != go->activeInHierarchy_) {
        go->activeInHierarchy_ = now;
        // Callbacks may add components; index rather than iterate.
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (now)
                Activate(c);
            else
                Deactivate(c, true);
            // A callback may have flipped the object again; the nested call finished the job.
            if (go->activeInHierarchy_ != now) return;
        }
        // A copy, because callbacks in the children may change the parent's list while it is
        // walked.
        std::vector<Transform*> children = go->transform_->children_;
        for (Transform* c : children) RefreshActive(c->gameObject(), go->activeInHierarchy_);
    }
}

void World::Activate(Component* c) {
    GameObject* go = c->gameObject_;
    if (c->destroying_) return;
    // Awake comes once in a component's life, the first time its object is active, even if the
    // component itself is disabled.
    if (!c->awoken_) {
        c->awoken_ = true;
        Guarded("Awake", [c] { c->Awake(); });
    }
    // Tested after Awake, which may have disabled or destroyed the component or switched its
    // object off.
    if (c->enabled_ && !c->live_ && go->activeInHierarchy_ && !c->destroying_) {
        c->live_ = true;
        RefreshPhases(c);
        Guarded("OnEnable", [c] { c->OnEnable(); });
        // A behaviour that OnEnable switched off again is queued all the same, and
        // RunPendingStarts drops it because it is no longer live.
        if (!c->started_)
            if (auto* b = dynamic_cast<Behaviour*>(c)) pendingStart_.push_back(b);
    }
}

void World::Deactivate(Component* c, bool stopSequences) {
    if (c->live_) {
        c->live_ = false;
        RefreshPhases(c);
        Guarded("OnDisable", [c] { c->OnDisable(); });
    }
    // Outside the live test, since a disabled behaviour on an active object can still have
    // sequences. Switching the object off stops them, but disabling the component alone passes
    // false and lets them run.
    if (stopSequences)
        if (auto* b = dynamic_cast<Behaviour*>(c)) StopCoroutines(b);
}

void World::SetEnabled(Component* c, bool enabled) {
    if (c->enabled_ == enabled) return;
    c->enabled_ = enabled;
    GameObject* go = c->gameObject_;
    // On an inactive object the setting is just stored, and Activate reads it when the object
    // becomes active.
    if (!go->live_ || !go->activeInHierarchy_) return;
    if (enabled)
        Activate(c);
    else
        Deactivate(c, false);
}

GameObject* World::Template(const std::string& name) {
    if (auto it = templates_.find(name); it != templates_.end()) return it->second;
    if (!templateBuilder) throw std::runtime_error("template '" + name + "': no content is loaded");
    // A name still on the building stack is being asked for from inside its own construction. With
    // A and B on the stack, a request for A gives "A > B > A".
    auto building = std::find_if(building_.begin(), building_.end(), [&](const auto& b) { return b.first == name; });
    if (building != building_.end()) {
        std::string cycle;
        for (auto it = building; it != building_.end(); ++it) cycle += it->first + " > ";
        throw std::runtime_error("prefab cycle: " + cycle + name);
    }
    building_.emplace_back(name, nullptr);
    GameObject* t = nullptr;
    try {
        t = templateBuilder(*this, name);
    } catch (...) {
        // Taken off on failure too, or the next try for this name would be reported as a cycle.
        building_.pop_back();
        throw;
    }
    building_.pop_back();
    templates_[name] = t;
    return t;
}

GameObject* World::TemplateReference(const std::string& name) {
    // Once the root exists it is handed out though still unfinished. Before that, the call falls
    // through to Template, which throws for a name being built.
    for (auto& b : building_)
        if (b.first == name && b.second) return b.second;
    return Template(name);
}

void World::TemplateRootCreated(const std::string& name, GameObject* root) {
    for (auto& b : building_)
        if (b.first == name) b.second = root;
}

const std::string* World::TemplateName(const GameObject* go) const {
    // A linear search. The pointer is to the map's own key and holds as long as the template stays
    // registered.
    for (auto& [name, t] : templates_)
        if (t == go) return &name;
    return nullptr;
}

GameObject* World::Clone(const GameObject* original, Scene* scene, Transform* parent, bool asTemplate) {
    std::map<const Object*, Object*> map;
    std::vector<std::pair<const Component*, Component*>> copies;
    std::function<GameObject*(const GameObject*, Transform*)> copyTree = [&](const GameObject* src, Transform* p) {
        // Only the top copy is given the scene; the others get theirs through their parent.
        GameObject* g = asTemplate ? NewTemplate(src->name, p) : NewObject(src->name, p ? nullptr : scene, p);
        g->tag = src->tag;
        g->layer = src->layer;
        g->activeSelf_ = src->activeSelf_;
        const Transform* st = src->transform_;
        // The local pose is copied, so under another parent the world pose may differ.
        g->transform_->localPosition_ = st->localPosition_;
        g->transform_->localRotation_ = st->localRotation_;
        g->transform_->localScale_ = st->localScale_;
        map[src] = g;
        map[st] = g->transform_;
        for (auto& c : src->components_) {
            // The Transform was made with the object and mapped above. A component on its way out
            // isn't copied.
            if (c.get() == st || c->destroying_) continue;
            Component* d = AddComponentDormant(g, c->type());
            d->enabled_ = c->enabled_;
            for (const FieldDesc* f : c->type()->AllFields())
                f->type->copy(f->access(d), f->access(const_cast<Component*>(c.get())));
            map[c.get()] = d;
            copies.emplace_back(c.get(), d);
        }
        for (Transform* ch : st->children_) copyTree(ch->gameObject(), g->transform_);
        return g;
    };
    GameObject* root = copyTree(original, parent);
    // A second pass, because a field may refer to an object that is copied later in the walk, and
    // the map is complete only now.
    for (auto& [src, dst] : copies)
        for (const FieldDesc* f : dst->type()->AllFields()) RemapRefs(f->access(dst), f->type, map);
    return root;
}

void World::Destroy(Object* obj, double delay) {
    if (!obj) return;
    if (dynamic_cast<Transform*>(obj)) {
        Debug::LogError("Destroying a Transform is not permitted; destroy its GameObject instead");
        return;
    }
    // Due in game time, so a delay stands still during a pause: at 2 s a delay of 0.5 falls due in
    // the first frame that reaches 2.5 s. The Ref lets the request lapse if the object goes
    // earlier.
    destroys_.push_back(PendingDestroy{Ref<Object>(obj), time_ + std::max(0.0, delay)});
}

void World::DontDestroyOnLoad(GameObject* go) {
    // The whole hierarchy is kept, since a child can't stay behind in another scene than its root.
    GameObject* root = go->transform_->root()->gameObject();
    if (root->scene_ == persistentScene_.get() || root->isTemplate_) return;
    if (root->scene_) {
        auto& r = root->scene_->roots;
        std::erase(r, root);
    }
    persistentScene_->roots.push_back(root);
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        // Each object stores its scene itself, so the change has to reach every descendant.
        g->scene_ = persistentScene_.get();
        for (Transform* c : g->transform_->children_) stack.push_back(c->gameObject());
    }
}

GameObject* World::FindByPath(const Scene& scene, const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (GameObject* r : scene.roots) {
        if (r->name != head || r->destroying_) continue;
        if (slash == std::string::npos) return r;
        // Several roots may share a name, so a miss below one goes on to the next. "A/B/C" looks
        // for "B/C" below each root called "A".
        if (Transform* t = r->transform_->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

void World::ProcessDestroys() {
    // OnDestroy handlers may destroy more; those due now go in the same pass.
    for (int round = 0; round < 64 && !destroys_.empty(); ++round) {
        std::vector<Object*> due;
        std::vector<PendingDestroy> keep;
        for (auto& d : destroys_) {
            Object* o = d.target.get();
            if (!o) continue;
            if (time_ >= d.due - kTimeTolerance)
                due.push_back(o);
            else
                keep.push_back(std::move(d));
        }
        // Put back before any handler runs, so what a handler destroys is added to this list and
        // not lost.
        destroys_ = std::move(keep);
        if (due.empty()) break;
        // Held as Refs because destroying one object can free others in the same batch, such as
        // its children or components.
        std::vector<Ref<Object>> refs(due.begin(), due.end());
        for (auto& r : refs) {
            Object* o = r.get();
            if (!o) continue;
            if (auto* g = dynamic_cast<GameObject*>(o))
                DestroyNow(g);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(c);
        }
    }
}

void World::DestroyNow(GameObject* root, bool leaveScene) {
    if (root->destroying_) return;
    std::vector<GameObject*> all{root};
    for (size_t i = 0; i < all.size(); ++i)
        for (Transform* c : all[i]->transform_->children_) all.push_back(c->gameObject());
    // Callbacks go through the whole tree before anything is freed, so an OnDestroy can still
    // reach the other objects in it.
    for (GameObject* g : all) {
        g->destroying_ = true;
        bool wasActive = g->activeInHierarchy_;
        // Cleared before the callbacks, so that a handler can't start new sequences here or enable
        // a component again.
        g->activeInHierarchy_ = false;
        for (auto& c : g->components_) {
            if (wasActive) Deactivate(c.get(), true);
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                StopCoroutines(b);
                // Invokes outlive deactivation, so they must be cancelled here: RunSequences uses
                // a pending task's owner without checking it.
                CancelInvoke(b, nullptr);
            }
        }
        for (auto& c : g->components_) {
            c->destroying_ = true;
            // A component that never woke gets no OnDestroy either.
            if (c->awoken_) Guarded("OnDestroy", [&] { c->OnDestroy(); });
        }
    }
    if (Transform* p = root->transform_->parent_) {
        auto& ch = p->children_;
        std::erase(ch, root->transform_);
        root->transform_->parent_ = nullptr;
    } else if (root->scene_ && leaveScene) {
        auto& r = root->scene_->roots;
        std::erase(r, root);
    }
    for (auto it = all.rbegin(); it != all.rend(); ++it) ReleaseObject(*it);
}

void World::DestroyComponentNow(Component* c) {
    if (c->destroying_) return;
    GameObject* g = c->gameObject_;
    Deactivate(c, true);
    if (auto* b = dynamic_cast<Behaviour*>(c)) CancelInvoke(b, nullptr);
    c->destroying_ = true;
    if (c->awoken_) Guarded("OnDestroy", [&] { c->OnDestroy(); });
    // The phase lists and the Start queue hold plain pointers, so both must let go before the
    // erase below frees the component.
    RemoveFromPhases(c);
    std::replace(pendingStart_.begin(), pendingStart_.end(), static_cast<Behaviour*>(c),
                 static_cast<Behaviour*>(nullptr));
    auto& cs = g->components_;
    std::erase_if(cs, [c](auto& p) { return p.get() == c; });
    ++g->componentsVersion_;
    ++componentsEpoch_;
}

void World::ReleaseObject(GameObject* go) {
    for (auto& c : go->components_) {
        RemoveFromPhases(c.get());
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (b) std::replace(pendingStart_.begin(), pendingStart_.end(), b, static_cast<Behaviour*>(nullptr));
    }
    for (auto it = templates_.begin(); it != templates_.end(); ++it)
        if (it->second == go) {
            // Forgotten by name as well, so the next request for this template builds it anew.
            templates_.erase(it);
            break;
        }
    assert(go->slot_ < objects_.size() && objects_[go->slot_].get() == go && "an object knows its slot in the store");
    // Frees the object with its components. The hole stays until Compact, so the slots of the
    // other objects still hold.
    objects_[go->slot_].reset();
    needsCompact_ = true;
}

void World::RemoveFromPhases(Component* c) {
    for (int p = 0; p < 3; ++p)
        if (c->phaseSlot_[p] != SIZE_MAX) {
            assert(phase_[p][c->phaseSlot_[p]].behaviour == c && "a behaviour knows its slot in each phase list");
            // Emptied, not erased, because RunPhase may be walking this list. SIZE_MAX then marks
            // the behaviour as having no entry.
            phase_[p][c->phaseSlot_[p]] = {nullptr, false};
            c->phaseSlot_[p] = SIZE_MAX;
            needsCompact_ = true;
        }
}

void World::RefreshPhases(Component* c) {
    // The enabled and active states need no test of their own, as live_ already covers both.
    for (int p = 0; p < 3; ++p)
        if (c->phaseSlot_[p] != SIZE_MAX) phase_[p][c->phaseSlot_[p]].runs = c->live_ && c->started_;
}

void World::Compact() {
    if (needsCompact_) {
        needsCompact_ = false;
        size_t j = 0;
        for (size_t i = 0; i < objects_.size(); ++i) {
            if (!objects_[i]) continue;
            // Survivors slide down in order, which keeps creation order and call order: from {A,
            // hole, C}, C gets slot 1 and the size becomes 2.
            objects_[i]->slot_ = j;
            if (i != j) objects_[j] = std::move(objects_[i]);
            ++j;
        }
        objects_.resize(j);
        for (int p = 0; p < 3; ++p) {
            auto& list = phase_[p];
            j = 0;
            for (size_t i = 0; i < list.size(); ++i) {
                if (!list[i].behaviour) continue;
                list[i].behaviour->phaseSlot_[p] = j;
                list[j++] = list[i];
            }
            list.resize(j);
        }
    }
    // Done every frame, since a task that ends doesn't set needsCompact_.
    size_t j = 0;
    for (size_t i = 0; i < tasks_.size(); ++i) {
        auto& t = tasks_[i];
        // A task that is running keeps its frame until a later pass, as a coroutine can't be
        // destroyed while it executes.
        if (t->ended() && !t->running) {
            if (t->handle) t->handle.destroy();
            // A parent waiting on this task may still hold it, so the dead handle is cleared.
            // Invoke tasks have none to destroy.
            t->handle = {};
            // The owner may be gone by now: its pointer is only a key here.
            auto [from, to] = tasksOf_.equal_range(t->owner);
            // An owner may have several tasks, so the entry is matched by its pointer.
            for (auto it = from; it != to; ++it)
                if (it->second == t.get()) {
                    tasksOf_.erase(it);
                    break;
                }
            continue;
        }
        if (i != j) tasks_[j] = std::move(t);
        ++j;
    }
    tasks_.resize(j);
}

// ---------------------------------------------------------------- Object statics

void Object::Destroy(Object* obj, float delay) { World::current()->Destroy(obj, delay); }

void Object::DontDestroyOnLoad(Object* obj) {
    // A component stands for its object. Null and other kinds of object are ignored.
    if (auto* g = dynamic_cast<GameObject*>(obj))
        World::current()->DontDestroyOnLoad(g);
    else if (auto* c = dynamic_cast<Component*>(obj))
        World::current()->DontDestroyOnLoad(c->gameObject());
}

GameObject* Object::Instantiate(const GameObject* original) {
    if (!original) return nullptr;
    const Transform* t = original->transform();
    // Takes the original's world pose, so a copy of a nested object appears in the same place
    // though it has no parent.
    return Instantiate(original, t->position(), t->rotation(), nullptr);
}

GameObject* Object::Instantiate(const GameObject* original, Transform* parent) {
    if (!original) return nullptr;
    World* w = World::current();
    // No pose is set afterwards, so the copy keeps the original's local pose under the new parent.
    // The active scene counts only when there is no parent.
    GameObject* g = w->Clone(original, w->activeScene(), parent, false);
    g->name += "(Clone)";
    w->Awaken(g);
    return g;
}

GameObject* Object::Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
    if (!original) return nullptr;
    World* w = World::current();
    GameObject* g = w->Clone(original, w->activeScene(), parent, false);
    g->name += "(Clone)";
    // Position and rotation are set in world space once the parent is in place, and before Awaken,
    // so that Awake and OnEnable already see the final pose and name.
    g->transform()->SetPosition(position);
    g->transform()->SetRotation(rotation);
    w->Awaken(g);
    return g;
}

}  // namespace engine

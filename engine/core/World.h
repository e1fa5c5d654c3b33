#pragma once
// The running game: every object, scene, behaviour, timed sequence and system, and the frame
// loop that drives them (see Behaviour.h for the order of calls within a frame). One world is
// current at a time; game code reaches it through the static helpers (GameObject::Find, Time,
// SceneManager, Object::Destroy...). Its parts live in their own files: the frame loop and
// scheduling (WorldFrame.cpp), the object store and lifetimes (WorldObjects.cpp), scene loading
// (WorldScenes.cpp) and the services (World.cpp).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Arg.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Service.h"

namespace engine {

class Behaviour;
struct CoroutineTask;
namespace detail {
class WorldPlumbing;
}

class World {
public:
    // Fixed: every frame is exactly 1/60 s with one fixed step, game time = frameCount / 60.
    // Real: frames take the time given to Step (capped at 1/3 s) and fixed steps catch up.
    enum class TimeMode { Fixed, Real };

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world game code talks to: the most recently constructed one still alive.
    static World* current();

    // ---- frame loop ----
    void Step(double realDeltaTime = 1.0 / 60.0);
    void SetTimeMode(TimeMode m) { timeMode_ = m; }
    // A paused world still runs frames (frameCount grows, input is sampled, scripted actions run,
    // the UI takes clicks, drawing happens) but game time stands still: no fixed steps, no
    // sequences, no animation, and only behaviours marked runsWhilePaused get Update and
    // LateUpdate. A scene load ends the pause.
    void SetPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }
    // Number of the frame being run (or last run, between frames): the first frame is 1 and
    // runs at game time 1/60 s in fixed mode; 0 before any frame.
    int64_t frameCount() const { return frameCount_; }
    double time() const { return time_; }
    double deltaTime() const { return inFixed_ ? fixedDeltaTime_ : deltaTime_; }
    double fixedDeltaTime() const { return fixedDeltaTime_; }
    double realtimeSinceStartup() const { return realtime_; }
    // Changes whenever a component is added to or removed from any object of this world: a
    // cache of many objects' components that knows it sees every change need not ask each one
    // (GameObject::componentsVersion).
    uint64_t componentsEpoch() const { return componentsEpoch_; }
    int targetFrameRate = -1;
    // Runs once at the start of the next update phase, after input is sampled (used for
    // scripted clicks and calls). Exceptions are logged.
    void QueueAction(std::function<void()> action);
    // Called in phase e of windowed frames.
    std::function<void()> drawHook;
    // Set when the game asks to quit; the runner ends after the current frame.
    bool quitRequested = false;

    // ---- scenes ----
    // Builds the named scene's objects dormant into `scene` (resolving their references) or
    // throws std::runtime_error; the world wakes them afterwards. Set by whoever owns content.
    std::function<void(World&, const std::string& name, Scene& scene)> sceneBuilder;
    std::function<bool(const std::string& name)> sceneExists;
    // Told about every scene load that failed (after the error went to the debug log).
    std::function<void(const std::string& name, const std::string& error)> sceneLoadFailed;
    // Builds a template object (dormant, flagged as template) or throws. Results are cached.
    std::function<GameObject*(World&, const std::string& name)> templateBuilder;

    Scene* activeScene() const { return activeScene_; }
    Scene* persistentScene() const { return persistentScene_.get(); }
    // Requests a load at the end of this frame. Unknown names are logged, not fatal.
    void LoadScene(const std::string& name);
    // Loads at once (start-up). Throws std::runtime_error with the builder's message.
    void LoadSceneNow(const std::string& name);
    // Builds the active scene again from the content folder, its templates and assets read
    // afresh; objects kept across loads stay. Call it between frames. On failure (a broken file)
    // nothing changes: the running scene, its templates and assets stay, and `error` says what is
    // wrong with file, object and field. Templates replaced by a reload stay alive, since kept
    // objects may still hold them.
    [[nodiscard]] bool ReloadActiveScene(std::string& error);
    void OnActiveSceneChanged(Object* owner, std::function<void(const std::string& from, const std::string& to)> fn);
    // Told when a requested scene load fails (the running scene stays), after the error went to
    // the debug log. Listeners tied to `owner` fall silent once it is destroyed.
    void OnSceneLoadFailed(Object* owner, std::function<void(const std::string& name, const std::string& error)> fn);

    // ---- objects ----
    // A dormant object (no lifecycle calls yet) in `scene`, under `parent` when given.
    GameObject* NewObject(const std::string& name, Scene* scene, Transform* parent = nullptr);
    // A template: never woken, never found, used only as an original for Instantiate.
    GameObject* NewTemplate(const std::string& name, Transform* parent = nullptr);
    // Adds a component without lifecycle calls (loading and copying).
    Component* AddComponentDormant(GameObject* go, const TypeDesc* type);
    template <class T>
    T* AddComponentDormant(GameObject* go) {
        return static_cast<T*>(AddComponentDormant(go, TypeOf<T>()));
    }
    // Makes a dormant hierarchy live: Awake/OnEnable for everything active in it, in order.
    void Awaken(GameObject* root);
    // Frees a dormant hierarchy that never woke (a scene that failed to load).
    void DiscardDormant(GameObject* root);
    // The named template, built on first use, to be copied. A template that nests itself,
    // directly or through others, is refused with std::runtime_error naming the cycle
    // ("prefab cycle: A > B > A").
    GameObject* Template(const std::string& name);
    // The same for a field that refers to a template (a spawner): a template being built may be
    // referred to, by itself or by one it nests, and gives its root (complete before anything
    // runs).
    GameObject* TemplateReference(const std::string& name);
    // Called by the template builder once the template's root object exists.
    void TemplateRootCreated(const std::string& name, GameObject* root);
    // The template's registry name if `go` is a cached template root.
    const std::string* TemplateName(const GameObject* go) const;

    // A dormant deep copy in `scene` (or under `parent`, or as a template).
    GameObject* Clone(const GameObject* original, Scene* scene, Transform* parent, bool asTemplate);
    void Destroy(Object* obj, double delay);
    void DontDestroyOnLoad(GameObject* go);

    // All live objects in creation order (templates and dormant ones excluded).
    template <class F>
    void ForEachObject(F&& f) const {
        for (auto& o : objects_)
            if (o && o->live_ && !o->destroying_) f(o.get());
    }
    // By "A/B/C" from the roots of `scene` (inactive objects included).
    GameObject* FindByPath(const Scene& scene, const std::string& path) const;

    // ---- behaviours and sequences ----
    CoroutineId StartCoroutine(Behaviour* owner, Coroutine co);
    void StopCoroutine(Behaviour* owner, CoroutineId id);
    void StopCoroutines(Behaviour* owner);
    void Invoke(Behaviour* owner, const std::string& method, double delay, double repeat);
    void CancelInvoke(Behaviour* owner, const std::string* method);
    bool IsInvoking(const Behaviour* owner, const std::string& method) const;

    // ---- services ----
    // The world's service of type T, created on first use. Services take part in each frame in
    // the order of their T::kOrder (ServiceOrder), whoever created them first.
    template <class T>
    T& GetService() {
        if (auto it = serviceIndex_.find(typeid(T)); it != serviceIndex_.end()) return *static_cast<T*>(it->second);
        return *static_cast<T*>(AddService(typeid(T), T::kOrder, std::make_unique<T>(*this)));
    }
    template <class T>
    T* FindService() const {
        auto it = serviceIndex_.find(typeid(T));
        return it == serviceIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }

private:
    friend class detail::WorldPlumbing;
    struct ServiceSlot {
        ServiceOrder order;
        std::unique_ptr<Service> service;
    };

    // Lifecycle plumbing used by GameObject, Component, Transform and sequences.
    void SetActive(GameObject* go, bool active);
    void SetEnabled(Component* c, bool enabled);
    void ComponentAdded(Component* c);
    void HierarchyChanged(GameObject* go);
    std::shared_ptr<CoroutineTask> StartNested(CoroutineTask* parent, Coroutine::Handle child);
    Service* AddService(std::type_index type, ServiceOrder order, std::unique_ptr<Service> service);

    struct PendingDestroy {
        Ref<Object> target;
        double due;
    };
    struct SceneListener {
        Ref<Object> owner;
        bool hasOwner;
        std::function<void(const std::string&, const std::string&)> fn;
    };

    void NotifyListeners(std::vector<SceneListener>& list, const char* what, const std::string& a,
                         const std::string& b);
    void RefreshActive(GameObject* go, bool parentActive);
    void Activate(Component* c);
    void Deactivate(Component* c, bool stopSequences);
    void RunPendingStarts();
    void RunFixedStep();
    void RunSequences();
    void ProcessDestroys();
    // Destroys `go` and its children. With `leaveScene` false a root stays in its scene's list, for
    // a caller destroying every root of a scene that clears the list once at the end (removing
    // each root from the list in turn would cost time quadratic in the roots).
    void DestroyNow(GameObject* go, bool leaveScene = true);
    void DestroyComponentNow(Component* c);
    void ReleaseObject(GameObject* go);
    void Compact();
    // Returns false (with the reason in `error`) when the scene is unknown or broken; the
    // current scene then stays.
    [[nodiscard]] bool DoSceneLoad(const std::string& name, std::string& error);
    void Resume(const std::shared_ptr<CoroutineTask>& task);
    // Keeps a new task, in start order and by its owner.
    void Track(std::shared_ptr<CoroutineTask> task);
    // Calls `f` with each task of `owner`, in no particular order.
    template <class F>
    void ForEachTaskOf(const Behaviour* owner, F&& f) const {
        auto [from, to] = tasksOf_.equal_range(owner);
        for (auto it = from; it != to; ++it) f(*it->second);
    }
    template <class F>
    void Guarded(const char* phase, F&& f);
    template <class F>
    void ForEachService(F&& f);
    template <class F>
    void RunPhase(int phase, const char* name, F&& call);
    void RemoveFromPhases(Component* c);
    // Brings the behaviour's phase entries up to date after its live_ or started_ changed.
    void RefreshPhases(Component* c);

    TimeMode timeMode_ = TimeMode::Fixed;
    int64_t frameCount_ = 0;
    double time_ = 0, deltaTime_ = 1.0 / 60.0, fixedDeltaTime_ = 1.0 / 60.0, fixedTime_ = 0, realtime_ = 0;
    bool inFixed_ = false;
    bool paused_ = false;
    int64_t pausedFrames_ = 0;  // frames run while paused: fixed-mode game time leaves them out

    std::vector<std::unique_ptr<GameObject>> objects_;
    // One per behaviour in a phase list. Whether it runs (enabled, active and started) is kept
    // beside the pointer, so that the frame loop reads the behaviours it calls and no others:
    // the dormant copies in templates, disabled ones and those waiting for their Start.
    struct PhaseEntry {
        Behaviour* behaviour;
        bool runs;
    };
    // Behaviours that define FixedUpdate, Update, LateUpdate, in scene order; entries of
    // destroyed ones are nulled and compacted at the end of the frame.
    std::vector<PhaseEntry> phase_[3];
    std::vector<Behaviour*> pendingStart_;
    std::vector<std::shared_ptr<CoroutineTask>> tasks_;
    // The same tasks by owner, so that stopping a behaviour's sequences (each time its object is
    // switched off) looks at its own tasks only.
    std::unordered_multimap<const Behaviour*, CoroutineTask*> tasksOf_;
    std::vector<PendingDestroy> destroys_;
    std::vector<std::function<void()>> actions_;
    std::vector<SceneListener> sceneListeners_;
    std::vector<SceneListener> loadFailedListeners_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistentScene_;
    Scene* activeScene_ = nullptr;
    std::string pendingScene_;
    bool hasPendingScene_ = false;
    std::map<std::string, GameObject*> templates_;
    // Templates being built, outermost first, with their root once their objects exist.
    std::vector<std::pair<std::string, GameObject*>> building_;
    std::vector<ServiceSlot> services_;  // in ServiceOrder
    std::map<std::type_index, Service*> serviceIndex_;
    uint64_t nextOrder_ = 1, nextTaskSeq_ = 1;
    uint64_t componentsEpoch_ = 0;
    bool needsCompact_ = false;
    World* previous_ = nullptr;
};

template <class T>
T* Object::Instantiate(const T* original, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    if (!original) return nullptr;
    const GameObject* src = original->gameObject();
    GameObject* copy = Instantiate(src, position, rotation, parent);
    if (!copy) return nullptr;
    // The copy's component at the same index as the original's.
    const auto& from = src->components();
    for (size_t i = 0; i < from.size(); ++i)
        if (from[i].get() == original) return static_cast<T*>(copy->components()[i].get());
    return copy->GetComponent<T>();
}

template <class T>
T* Object::FindObjectOfType() {
    T* found = nullptr;
    World::current()->ForEachObject([&](GameObject* g) {
        if (!found && g->activeInHierarchy()) found = g->GetComponent<T>();
    });
    return found;
}

template <class T>
std::vector<T*> Object::FindObjectsOfType() {
    std::vector<T*> out;
    World::current()->ForEachObject([&](GameObject* g) {
        if (g->activeInHierarchy())
            for (T* t : g->GetComponents<T>()) out.push_back(t);
    });
    return out;
}

}  // namespace engine

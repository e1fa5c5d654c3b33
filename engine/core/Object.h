#pragma once
// Base of everything that lives in a world and can be destroyed: game objects, components and
// assets. Destruction is observable through Ref<T>, which reads as none once its target is gone.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Object;
class GameObject;
class Transform;
struct Vector3;
struct Quaternion;

// Shared between an object and the Refs that watch it; outlives the object while Refs remain.
// Single-threaded by design (the whole game runs on the main thread), so the count is plain.
struct Lifeline {
    Object* target = nullptr;
    uint32_t refs = 0;
    static void Retain(Lifeline* l) {
        if (l) ++l->refs;
    }
    static void Release(Lifeline* l) {
        if (l && --l->refs == 0) delete l;
    }
};

class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    int GetInstanceID() const { return instanceId_; }
    Lifeline* lifeline() const { return lifeline_; }

    // Destroys a game object (with its children) or a component at the end of the frame in
    // which `delay` seconds have passed; Refs to it then read as none.
    static void Destroy(Object* obj, float delay = 0);
    // Keeps the object's root and everything under it across scene loads.
    static void DontDestroyOnLoad(Object* obj);
    // Deep copies of a template or a live object: children, components and their registered
    // fields, with references inside the copied hierarchy re-pointed to the copy. The copy is
    // created at the root of the active scene (or under `parent`) and runs its Awake/OnEnable
    // before this returns.
    static GameObject* Instantiate(const GameObject* original);
    static GameObject* Instantiate(const GameObject* original, Transform* parent);
    static GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                                   Transform* parent = nullptr);
    // The same for the object of a component; returns the copy's matching component.
    template <class T>
    static T* Instantiate(const T* original, const Vector3& position, const Quaternion& rotation,
                          Transform* parent = nullptr);
    // Active objects only, in scene order.
    template <class T>
    static T* FindObjectOfType();
    template <class T>
    static std::vector<T*> FindObjectsOfType();

private:
    Lifeline* lifeline_;
    int instanceId_;
};

}  // namespace engine

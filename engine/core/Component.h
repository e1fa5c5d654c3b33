#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class GameObject;
class Transform;
class World;

// Anything attached to a game object. The object owns its components; a component lives until
// its object (or the component itself) is destroyed at the end of a frame.
class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    // A disabled component keeps its state but gets no per-frame calls; engine components
    // (colliders, agents, animators) leave their systems while disabled.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Active in the hierarchy and enabled.
    bool isActiveAndEnabled() const { return live_; }

    // A reference the content should have set is missing, so what needs it is skipped: a
    // warning naming this object, its type and `field`, once per component and field however
    // often it is met ("Enemies/Archer (RangeAI): arrowSpawnPoint is not set").
    void WarnMissing(const char* field) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    virtual const TypeDesc* type() const = 0;
    static const TypeDesc* HalvexBuildType();
    static void HalvexReflect(TypeBuilder<Component>&) {}
    friend const TypeDesc* HalvexTypeOf(const Component*) noexcept;

protected:
    Component() = default;
    // Lifecycle; see Behaviour.h for the order.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class World;
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable has run and OnDisable has not
    bool started_ = false;
    bool destroying_ = false;
    // Behaviours: index in each of the world's per-phase lists (FixedUpdate, Update, LateUpdate).
    size_t phaseSlot_[3] = {SIZE_MAX, SIZE_MAX, SIZE_MAX};
};

}  // namespace engine

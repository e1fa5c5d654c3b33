#pragma once
// Game logic attached to objects. The engine calls, in this order:
//  1. Awake      when its object is created active (loaded or instantiated) or first becomes
//                active; once, even while the behaviour is disabled.
//  2. OnEnable   after Awake and on every later activation of an enabled behaviour.
//  3. Start      once, before its first FixedUpdate or Update. All Awake/OnEnable calls of one
//                scene load or one Instantiate run before any of their Starts.
//  4. Each frame (1/60 s fixed in headless runs; real time, capped at 1/3 s, in a window):
//     a. the fixed steps due (1/60 s each): FixedUpdate of every active enabled behaviour, then
//        the physics step, then OnTriggerEnter / OnTriggerStay / OnTriggerExit;
//     b. input is sampled, a pointer press taps the object under it (OnMouseDown), scripted
//        input actions run, then Update;
//     c. coroutines and Invokes whose time has come, in the order they were started;
//     d. animators advance and fire animation events; then LateUpdate;
//     e. drawing (windowed only); deferred destruction; last, a requested scene load.
//     While the world is paused only input, scripted actions, the UI, drawing and the
//     behaviours marked runsWhilePaused run (World::SetPaused).
//  5. OnDisable  when the behaviour or its object is deactivated; OnDestroy when destroyed.
// Within a phase, behaviours run in scene order: file order, then creation order; the world's
// services take their part in each step in the order ServiceOrder (Service.h) sets.
#include <string>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"

namespace engine {

class Collider;

class Behaviour : public Component {
public:
    // Runs `co` up to its first wait and keeps it running; ignored (with an error in the debug
    // log) when this behaviour's object is inactive.
    CoroutineId StartCoroutine(Coroutine co);
    void StopCoroutine(CoroutineId id);
    void StopAllCoroutines();

    // Calls the registered method `method` after `delay` seconds (then every `repeatRate`
    // seconds when given). Only destroying the behaviour or CancelInvoke cancels it.
    void Invoke(const std::string& method, float delay);
    void InvokeRepeating(const std::string& method, float delay, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(const std::string& method);
    bool IsInvoking(const std::string& method) const;

    static const TypeDesc* HalvexBuildType();
    static void HalvexReflect(TypeBuilder<Behaviour>&) {}
    friend const TypeDesc* HalvexTypeOf(const Behaviour*) noexcept;

    // Menus shown over a paused world set this: their Update and LateUpdate keep running while
    // everything else stands still (see World::SetPaused).
    bool runsWhilePaused = false;

protected:
    friend class World;
    template <class>
    friend struct detail::PhaseProbe;
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter(Collider* other) {}
    virtual void OnTriggerStay(Collider* other) {}
    virtual void OnTriggerExit(Collider* other) {}
    virtual void OnMouseDown() {}

public:
    // Delivery points for the engine's systems (physics, input); not for game code.
    void SendTriggerEnter(Collider* c) { OnTriggerEnter(c); }
    void SendTriggerStay(Collider* c) { OnTriggerStay(c); }
    void SendTriggerExit(Collider* c) { OnTriggerExit(c); }
    void SendMouseDown() { OnMouseDown(); }
};

namespace detail {
// A type defines a per-frame method or a trigger handler when &C::Method no longer names
// Behaviour's own.
template <class C>
struct PhaseProbe {
    static constexpr unsigned mask = (std::is_same_v<decltype(&C::FixedUpdate), void (Behaviour::*)()> ? 0u : 1u) |
                                     (std::is_same_v<decltype(&C::Update), void (Behaviour::*)()> ? 0u : 2u) |
                                     (std::is_same_v<decltype(&C::LateUpdate), void (Behaviour::*)()> ? 0u : 4u);
    using Handler = void (Behaviour::*)(Collider*);
    static constexpr unsigned triggers = (std::is_same_v<decltype(&C::OnTriggerEnter), Handler> ? 0u : 1u) |
                                         (std::is_same_v<decltype(&C::OnTriggerStay), Handler> ? 0u : 2u) |
                                         (std::is_same_v<decltype(&C::OnTriggerExit), Handler> ? 0u : 4u);
};
}  // namespace detail

}  // namespace engine

#pragma once
// Small scenes for the physics tests: objects with colliders built dormant and woken, and a
// behaviour that writes what it is told into a shared log.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine::test {

// Lines such as "Trigger enter Mover" (the behaviour's object, the event, the other collider's object).
std::vector<std::string>& PhysicsLog();

class TriggerRecorder : public Behaviour {
    HALVEX_TYPE(TriggerRecorder)
public:
    std::function<void(Collider* other)> onEnter;
    int mouseDowns = 0;

protected:
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerStay(Collider* other) override;
    void OnTriggerExit(Collider* other) override;
    void OnMouseDown() override { ++mouseDowns; }
};

// Moves its object's controller by SimpleMove(speed) every physics step.
class ControllerWalker : public Behaviour {
    HALVEX_TYPE(ControllerWalker)
public:
    Vector3 speed;
    CollisionFlags seen = CollisionFlags::None;  // every flag any move reported

protected:
    void FixedUpdate() override;
};

struct BoxSpec {
    std::string name = {};
    Vector3 position = {};  // local, under `parent` when given
    Vector3 size = Vector3::one();
    bool trigger = false;
    Transform* parent = nullptr;
};

// A dormant object with a box collider; wake it with world.Awaken (or use the Live variants).
GameObject* NewBox(World& w, const BoxSpec& box);
GameObject* LiveBox(World& w, const BoxSpec& box);
// A live box with a TriggerRecorder; `extra` runs on the dormant object before it wakes.
GameObject* LiveRecordedBox(World& w, const BoxSpec& box, const std::function<void(GameObject*)>& extra = {});
// A live controller (radius 0.5, height 2, centre (0, 1, 0)) with its feet at `feet` and a
// ControllerWalker at `speed`.
CharacterController* LiveController(World& w, const std::string& name, Vector3 feet, Vector3 speed = {});

template <class T>
T* AddDormant(World& w, GameObject* go) {
    return w.AddComponentDormant<T>(go);
}

}  // namespace engine::test

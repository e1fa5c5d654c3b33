/*
 * Builds test objects dormant, sets up their components and only then wakes them, so a component
 * never starts with half its settings. The two behaviours run inside the world's steps: one writes
 * trigger events to a shared log, the other moves a controller and gathers its collision flags.
 */
#include "PhysicsTestSupport.h"

namespace engine::test {

// One list serves the whole process, so fixtures clear it before each test.
std::vector<std::string>& PhysicsLog() {
    static std::vector<std::string> log;
    return log;
}

HALVEX_REGISTER(TriggerRecorder, Behaviour) {}
HALVEX_REGISTER(ControllerWalker, Behaviour) {}

void ControllerWalker::FixedUpdate() {
    auto* cc = GetComponent<CharacterController>();
    cc->SimpleMove(speed);
    // Read after the move so that it includes this step's contacts.
    seen = seen | cc->collisionFlags();
}

void TriggerRecorder::OnTriggerEnter(Collider* other) {
    // Logged before the callback runs, so lines the callback causes come after this one.
    PhysicsLog().push_back(name() + " enter " + other->name());
    if (onEnter) onEnter(other);
}
void TriggerRecorder::OnTriggerStay(Collider* other) { PhysicsLog().push_back(name() + " stay " + other->name()); }
void TriggerRecorder::OnTriggerExit(Collider* other) { PhysicsLog().push_back(name() + " exit " + other->name()); }

GameObject* NewBox(World& w, const BoxSpec& s) {
    // A child is given its parent and no scene.
    GameObject* go = w.NewObject(s.name, s.parent ? nullptr : w.activeScene(), s.parent);
    go->transform()->SetLocalPosition(s.position);
    auto* box = AddDormant<BoxCollider>(w, go);
    box->size = s.size;
    box->isTrigger = s.trigger;
    return go;
}

GameObject* LiveBox(World& w, const BoxSpec& s) {
    GameObject* go = NewBox(w, s);
    w.Awaken(go);
    return go;
}

GameObject* LiveRecordedBox(World& w, const BoxSpec& s, const std::function<void(GameObject*)>& extra) {
    GameObject* go = NewBox(w, s);
    AddDormant<TriggerRecorder>(w, go);
    if (extra) extra(go);
    w.Awaken(go);
    return go;
}

CharacterController* LiveController(World& w, const std::string& name, Vector3 feet, Vector3 speed) {
    GameObject* go = w.NewObject(name, w.activeScene());
    go->transform()->SetPosition(feet);
    auto* cc = AddDormant<CharacterController>(w, go);
    // With height 2, a centre at y = 1 puts the feet at the object's origin.
    cc->center = Vector3{0, 1, 0};
    AddDormant<ControllerWalker>(w, go)->speed = speed;
    w.Awaken(go);
    return cc;
}

}  // namespace engine::test

/*
 * Recycles scene objects: Park switches one off and hangs it under a holder, and TakeOut looks
 * there for an inactive match before it instantiates. The scene tree is the only record, so a
 * parked copy that is renamed is no longer found.
 */
#include "game/utilities/ObjectCaches.h"

#include "engine/core/Transform.h"

namespace Halvex::v1::Utilities {

namespace {

// A copy is named after its original ("Coin(Clone)" of "Coin") and has its kinds of component.
bool CopyOf(const engine::GameObject& copy, const engine::GameObject& original) {
    const auto& a = copy.components();
    const auto& b = original.components();
    // Equal sizes let the loop below index both lists with one i.
    if (copy.name != original.name + "(Clone)" || a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i]->type() != b[i]->type()) return false;
    return true;
}

}  // namespace

void Park(engine::GameObject& copy, engine::Transform* objectCaches) {
    copy.SetActive(false);
    if (objectCaches) copy.transform()->SetParent(objectCaches, true);
}

engine::GameObject* TakeOut(const engine::GameObject& original, engine::Vector3 position,
                            engine::Quaternion rotation) {
    if (engine::GameObject* caches = engine::GameObject::Find("ObjectCaches"))
        for (engine::Transform* child : caches->transform()->children()) {
            engine::GameObject* parked = child->gameObject();
            if (parked->activeSelf() || !CopyOf(*parked, original)) continue;
            // Unparenting may change the list being walked, so the loop must not go on after this.
            parked->transform()->SetParent(nullptr, false);
            parked->transform()->SetPositionAndRotation(position, rotation);
            // Activated last, so that OnEnable finds the copy already in its new place.
            parked->SetActive(true);
            return parked;
        }
    return engine::Object::Instantiate(&original, position, rotation);
}

}  // namespace Halvex::v1::Utilities

#include "game/utilities/ObjectCaches.h"

#include "engine/core/Transform.h"

namespace Halvex::v1::Utilities {

namespace {

bool SameKind(const engine::GameObject& a, const engine::GameObject& b) {
    if (a.name != b.name || a.components().size() != b.components().size()) return false;
    for (size_t i = 0; i < a.components().size(); ++i)
        if (a.components()[i]->type() != b.components()[i]->type()) return false;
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
            if (parked->activeSelf() || !SameKind(*parked, original)) continue;
            parked->transform()->SetParent(nullptr, false);
            parked->transform()->SetPositionAndRotation(position, rotation);
            parked->SetActive(true);
            return parked;
        }
    return engine::Object::Instantiate(&original, position, rotation);
}

}  // namespace Halvex::v1::Utilities

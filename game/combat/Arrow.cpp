#include "game/combat/Arrow.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/utilities/ObjectCaches.h"

namespace Halvex::v1::Conbact {

HALVEX_REGISTER(Arrow, engine::Behaviour) {
    HALVEX_FIELDS(speed, dz, released, objectCaches);
    HALVEX_METHODS(Disable);
}

void Arrow::Start() {
    if (engine::GameObject* caches = engine::GameObject::Find("ObjectCaches")) objectCaches = caches->transform();
}

void Arrow::OnEnable() { Invoke("Disable", kLifetime); }

// Parked, an arrow keeps no timer and no strike for its next shot: a pending retirement would cut
// that shot short, and a volume left on would hit whoever stands where it is taken out.
void Arrow::OnDisable() {
    CancelInvoke();
    if (dz) dz->gameObject()->SetActive(false);
}

void Arrow::Update() {
    if (!released) return;
    engine::Transform* t = transform();
    t->SetPosition(t->position() + t->forward() * (speed * engine::Time::deltaTime()));
}

void Arrow::OnTriggerStay(engine::Collider* other) {
    if (!released || !dz || !other || !other->gameObject()->CompareTag(dz->receiverTag)) return;
    dz->gameObject()->SetActive(true);
    Invoke("Disable", kHitRetire);
}

void Arrow::Disable() { Utilities::Park(*gameObject(), objectCaches.get()); }

}  // namespace Halvex::v1::Conbact

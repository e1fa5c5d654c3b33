/*
 * Moves a released arrow by its own transform and turns contact with a tagged collider into an
 * activation of its damage volume. Both ways of retiring go through Disable, called by its
 * registered name after a delay.
 */
#include "game/combat/Arrow.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

namespace Halvex::v1::Conbact {

HALVEX_REGISTER(Arrow, engine::Behaviour) {
    t.Field("speed", &Arrow::speed);
    t.Field("dz", &Arrow::dz);
    t.Field("released", &Arrow::released);
    t.Field("objectCaches", &Arrow::objectCaches);
    t.Method("Disable", &Arrow::Disable);
}

void Arrow::Start() {
    if (engine::GameObject* caches = engine::GameObject::Find("ObjectCaches")) objectCaches = caches->transform();
    // The clock starts here and not at release, so time spent held uses up part of the flight.
    Invoke("Disable", kLifetime);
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

void Arrow::Disable() {
    gameObject()->SetActive(false);
    if (objectCaches) transform()->SetParent(objectCaches.get(), true);
}

}  // namespace Halvex::v1::Conbact

/*
 * Moves a mango and hands it to the hero. Start looks up the hero and the parking place once;
 * Update spins the mango, probes downwards and then decides whether to fall; the trigger heals the
 * hero and passes the object to FinishPickup.
 */
#include "game/utilities/MangoEvent.h"

#include "engine/physics/Collider.h"
#include "game/characters/Player.h"
#include "game/managers/GameManager.h"
#include "game/utilities/Pickup.h"

namespace Halvex::v1::Utilities {

// The ground probe's result is scratch state of one frame and has no registered form.
HALVEX_REGISTER(MangoEvent, engine::Behaviour) {
    HALVEX_FIELDS(heathAmount, fillMaximun, groundDistance, gravity, SFX, player, gManager, objectCaches, rotationAngel,
                  distance);
}

void MangoEvent::Start() {
    gManager = Managers::GameManager::instance;
    player = Managers::GameManager::LevelHero();
    if (engine::GameObject* caches = engine::GameObject::Find("ObjectCaches")) objectCaches = caches->transform();
}

void MangoEvent::Update() {
    rotationAngel.y += kSpinStep;
    transform()->SetLocalEulerAngles(rotationAngel);
    bool grounded = false;
    if (engine::Physics::Raycast(transform()->position(), engine::Vector3::down(), engine::Mathf::Infinity,
                                 engine::Physics::kDefaultRaycastLayers, hit)) {
        distance = hit.distance;
        // A hit on anything not tagged Terrain counts as no ground. With gravity 0.1 and
        // groundDistance 0.5, a mango 0.55 up falls once more and rests at 0.45.
        grounded = hit.collider && hit.collider->gameObject()->CompareTag("Terrain") && distance < groundDistance;
    }
    // World space keeps the fall vertical however the object is turned.
    if (!grounded) transform()->Translate(engine::Vector3::down() * gravity, engine::Space::World);
}

void MangoEvent::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    Characters::Player* hero = player.get();
    if (!hero) return;
    // Read at the touch, so a maximum that changed since Start counts.
    if (fillMaximun && hero->cProps) heathAmount = hero->cProps->maxHealth;
    hero->CollectHealth(heathAmount);
    FinishPickup(*gameObject(), SFX.get(), objectCaches.get());
}

}  // namespace Halvex::v1::Utilities

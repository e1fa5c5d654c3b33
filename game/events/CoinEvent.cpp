/*
 * Spins a coin in place until the hero comes near, then flies it at the hero until its trigger is
 * touched. Update decides between the two using the `collecting` latch, and OnTriggerEnter pays
 * out and hands the object to FinishPickup.
 */
#include "game/events/CoinEvent.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/characters/Player.h"
#include "game/managers/GameManager.h"
#include "game/utilities/Pickup.h"

namespace Halvex::v1::Events {

HALVEX_REGISTER(CoinEvent, engine::Behaviour) {
    HALVEX_FIELDS(collectDistance, coinAmount, SFX, player, gManager, distance, collecting, offset, rotationAngel,
                  audioComponent, objectCaches);
}

void CoinEvent::Start() {
    gManager = Managers::GameManager::instance;
    player = Managers::GameManager::LevelHero();
    audioComponent = GetComponent<engine::AudioSource>();
    if (engine::GameObject* caches = engine::GameObject::Find("ObjectCaches")) objectCaches = caches->transform();
}

// Runs at each enabling, so a coin that is switched off and on again starts idle instead of still
// chasing.
void CoinEvent::OnEnable() {
    collecting = false;
    distance = 0;
    rotationAngel = engine::Vector3::zero();
}

void CoinEvent::Update() {
    Characters::Player* hero = player.get();
    if (!hero) return;
    // Distance is held in tenths of a unit, so a collectDistance of 30 means 3 world units.
    distance = 10 * engine::Vector3::Distance(transform()->position(), hero->transform()->position());
    if (collectDistance > distance) {
        // Stays set until the next OnEnable, so a hero who runs out of range is still followed.
        collecting = true;
    } else {
        rotationAngel.y += kSpinStep;
        transform()->SetLocalEulerAngles(rotationAngel);
        if (!collecting) return;
    }
    // Turning comes first because the move below follows the coin's own forward axis. It also
    // overrides the spin set above.
    transform()->LookAt(hero->transform()->position() + offset);
    transform()->Translate(engine::Vector3::forward() * (kFlySpeed * engine::Time::deltaTime()), engine::Space::Self);
}

void CoinEvent::OnTriggerEnter(engine::Collider* other) {
    // `collecting` is not tested, so touching a coin that is still spinning collects it too.
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    Characters::Player* hero = player.get();
    if (!hero) return;
    hero->CollectCoin(coinAmount);
    Utilities::FinishPickup(*gameObject(), SFX.get(), objectCaches.get());
}

}  // namespace Halvex::v1::Events

#include "game/combat/DamageZone.h"

#include "engine/physics/Collider.h"
#include "game/characters/Player.h"
#include "game/managers/GameManager.h"

namespace Halvex::v1::Conbact {

HALVEX_REGISTER(DamageZone, engine::Behaviour) {
    HALVEX_FIELDS(receiverTag, owner, receiver, hog, doNotDisable);
    HALVEX_METHODS(ActiveFalse);
}

void DamageZone::ActiveFalse() { gameObject()->SetActive(false); }

// A sequence rather than a delayed call: it ends with the activation it belongs to, so a volume
// switched off early and on again keeps its full tenth of a second.
void DamageZone::OnEnable() {
    if (!doNotDisable) StartCoroutine(SwitchOffLater());
}

engine::Coroutine DamageZone::SwitchOffLater() {
    co_await engine::WaitForSeconds(kActiveTime);
    ActiveFalse();
}

void DamageZone::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag(receiverTag)) return;
    Characters::Character* hitCharacter = other->GetComponent<Characters::Character>();
    if (!hitCharacter) return;
    receiver = hitCharacter;
    // A volume without an owner deals no damage: there is nobody's damage value to read.
    if (owner) receiver->TakeDamage(owner->baseProperties.damage);
    if (!hog) return;
    Characters::Player* hero = Managers::GameManager::LevelHero();
    if (!hero) return;
    hero->state = Characters::Player::State::HogImpact;
    hero->StartHogImpact(transform()->forward());
}

}  // namespace Halvex::v1::Conbact

/*
 * Holds the hit handling that characters share: it lowers health, then may start the HUD's blood
 * overlay. A subclass can set `miss` before passing a hit on to this code, as Player does during a
 * roll.
 */
#include "game/characters/Character.h"

#include "game/managers/UIManager.h"

namespace Halvex::v1::Characters {

HALVEX_REGISTER_RECORD(Character::BaseProperties, "Character.BaseProperties") {
    t.Field("health", &Character::BaseProperties::health);
    t.Field("damage", &Character::BaseProperties::damage);
}

HALVEX_REGISTER(Character, engine::Behaviour) {
    t.Field("baseProperties", &Character::baseProperties);
    t.Field("hasBloodSplash", &Character::hasBloodSplash);
    t.Field("miss", &Character::miss);
    t.Method("TakeDamage", &Character::TakeDamage);
}

void Character::TakeDamage(int damage) {
    // Leaves before the overlay test too, so an ignored hit shows no blood.
    if (miss) return;
    baseProperties.health -= static_cast<float>(damage);
    if (!hasBloodSplash) return;
    Managers::UIManager* ui = Managers::UIManager::instance.get();
    if (ui && !ui->gameUI.hit) ui->ShowBlood();
}

}  // namespace Halvex::v1::Characters

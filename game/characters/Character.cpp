/*
 * Registers the shared health fields and applies a hit to them, turning to the HUD for the blood
 * overlay.
 */
#include "game/characters/Character.h"

#include "game/managers/UIManager.h"

namespace Halvex::v1::Characters {

HALVEX_REGISTER_RECORD(Character::BaseProperties, "Character.BaseProperties") { HALVEX_FIELDS(health, damage); }

HALVEX_REGISTER(Character, engine::Behaviour) {
    HALVEX_FIELDS(baseProperties, hasBloodSplash, miss);
    HALVEX_METHODS(TakeDamage);
}

void Character::TakeDamage(int damage) {
    // Returns before the overlay too, so an ignored hit shows no blood.
    if (miss) return;
    baseProperties.health -= static_cast<float>(damage);
    if (!hasBloodSplash) return;
    Managers::UIManager* ui = Managers::UIManager::instance.get();
    if (ui && !ui->gameUI.hit) ui->ShowBlood();
}

}  // namespace Halvex::v1::Characters

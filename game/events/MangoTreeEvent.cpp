/*
 * The hit fixes the drop point and the coroutine uses it later, so the hero may turn or walk off
 * meanwhile without moving the mango.
 */
#include "game/events/MangoTreeEvent.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "game/characters/Player.h"
#include "game/managers/GameManager.h"

namespace Halvex::v1::Events {

HALVEX_REGISTER(MangoTreeEvent, Characters::Character) {
    HALVEX_FIELDS(ani, collected, Mango, effect, hight, raduis, dir);
}

void MangoTreeEvent::TakeDamage(int damage) {
    Character::TakeDamage(damage);
    // This check follows the base call so that later hits still cost health.
    if (collected) return;
    Characters::Player* hero = Managers::GameManager::LevelHero();
    const engine::Vector3 facing = hero ? hero->transform()->forward() : engine::Vector3::zero();
    // A tree at (10, 0, 5), a hero facing +z, `raduis` 2 and `hight` 3 give (10, 3, 7) before the
    // scatter. Without a hero the point is straight above the tree.
    dir = transform()->position() + facing * raduis + engine::Vector3::up() * hight;
    dir.x += engine::Random::Range(-1.0f, 1.0f);
    dir.z += engine::Random::Range(-1.0f, 1.0f);
    if (ani) ani->SetInteger("State", 1);
    // Set at the hit, not at the drop, so a second hit during the delay starts no second mango.
    collected = true;
    StartCoroutine(DropMango());
}

engine::Coroutine MangoTreeEvent::DropMango() {
    co_await engine::WaitForSeconds(kDropDelay);
    if (Mango)
        Instantiate(Mango.get(), dir, engine::Quaternion::identity());
    else
        engine::Debug::LogError("MangoTreeEvent on " + gameObject()->name + ": no Mango template to drop");
    if (effect) effect->SetActive(false);
}

}  // namespace Halvex::v1::Events

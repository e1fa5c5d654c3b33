#include "game/managers/DeadEvent.h"

#include "engine/core/Debug.h"
#include "engine/physics/Collider.h"
#include "game/characters/Player.h"
#include "game/managers/GameManager.h"
#include "game/managers/UIManager.h"

namespace Halvex::v1::Managers {

using Characters::Player;

HALVEX_REGISTER(DeadEvent, engine::Behaviour) {
    HALVEX_FIELDS(deadType, spawnPoint, killAfterHit, duration);
    HALVEX_METHODS(StartActive);
}

void DeadEvent::StartActive() { StartCoroutine(EndActive()); }

// Removes the whole object, not just this component. The time is counted from the StartActive
// call, whether or not anyone was hit.
engine::Coroutine DeadEvent::EndActive() {
    co_await engine::WaitForSeconds(duration);
    Destroy(gameObject());
}

void DeadEvent::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    GameManager* gm = GameManager::instance.get();
    Player* hero = gm ? gm->player.get() : nullptr;
    if (!hero) return;
    // A hero already lying dead keeps the death it had: a second zone (a blade sweeping over
    // the body) must not restart the death or move the respawn point.
    if (hero->state == Player::State::Dead || hero->state == Player::State::SpikeDead) return;
    gm->deadByTrap = true;
    hero->state = deadType == DeadType::big ? Player::State::SpikeDead : Player::State::Dead;
    // Without a spawn point the level keeps its earlier respawn value, and the death still goes
    // ahead.
    if (spawnPoint)
        gm->playerRespawnPoint = spawnPoint->position();
    else
        engine::Debug::LogError("DeadEvent on " + gameObject()->name +
                                ": no spawnPoint, the hero respawns where it fell");
    if (UIManager* ui = UIManager::instance.get()) ui->ToggleInGameUI(false);
    if (hero->camAni) hero->camAni->SetInteger("State", 0);
    // Comes last, as the steps above still read this zone's fields.
    if (killAfterHit) Destroy(gameObject());
}

}  // namespace Halvex::v1::Managers

/*
 * Carries the hero over water using two triggers that share one ride through
 * GameManager::cacheBoatEvent. The start trigger stores itself there and raises its own isOnBoat,
 * which its FixedUpdate reads to move the boat. The end trigger finds the ride through that
 * reference, clears the flag and starts two coroutines that finish the landing under the fade.
 */
#include "game/events/BoatEvent.h"

#include "engine/physics/Collider.h"
#include "game/characters/Player.h"
#include "game/managers/GameManager.h"
#include "game/managers/UIManager.h"

namespace Halvex::v1::Events {

using Managers::GameManager;
using Managers::UIManager;

// The waits of the landing are coroutine waits made when the landing starts, not data.
HALVEX_REGISTER(BoatEvent, engine::Behaviour) {
    HALVEX_FIELDS(boatType, shipPosition, endPosition, boat, isOnBoat, fadeOutDuration);
}

void BoatEvent::FixedUpdate() {
    if (isOnBoat && boat) boat->Translate(boat->forward() * kSailStep, engine::Space::Self);
}

void BoatEvent::OnTriggerEnter(engine::Collider* other) {
    if (!other->CompareTag("Player")) return;
    if (boatType == Type::Start)
        Board();
    else
        Land();
}

void BoatEvent::Board() {
    GameManager* gm = GameManager::instance.get();
    Characters::Player* player = GameManager::LevelHero();
    if (!player || !shipPosition) return;
    gm->cacheBoatEvent = this;
    engine::Transform* hero = player->transform();
    // The hero stands one unit below the seat marker: a seat at height 3 puts the hero at height
    // 2. The position is set before parenting, and from then on the boat carries the hero along.
    hero->SetPosition(shipPosition->position() - engine::Vector3(0, 1, 0));
    hero->SetParent(shipPosition.get(), true);
    if (UIManager* ui = UIManager::instance.get()) ui->ToggleInGameUI(false);
    isOnBoat = true;
}

// Only a ride ends here: walking into the landing without a boat under way changes nothing.
void BoatEvent::Land() {
    GameManager* gm = GameManager::instance.get();
    Characters::Player* hero = GameManager::LevelHero();
    // The flag tested is the start trigger's, since that is the one Board raised.
    if (!hero || !gm->cacheBoatEvent || !gm->cacheBoatEvent->isOnBoat) return;
    if (UIManager* ui = UIManager::instance.get()) {
        Managers::Show(ui->fadeInFadeOutUI.UI, true);
        Managers::SetState(ui->fadeInFadeOutUI.ani, 1);
    }
    hero->transform()->SetParent(nullptr, true);
    isOnBoat = false;
    // This stops the boat, because the start trigger's FixedUpdate tests this flag. It also makes
    // a second entry into the landing return at the check above.
    gm->cacheBoatEvent->isOnBoat = false;
    // Both waits run from the same moment. With a fadeOutDuration of 2, the hero is moved after 1
    // s and the HUD returns after 2 s.
    StartCoroutine(SetAshore());
    StartCoroutine(EndFade());
}

engine::Coroutine BoatEvent::SetAshore() {
    co_await engine::WaitForSeconds(fadeOutDuration * 0.5f);
    // The hero is looked up again after the wait instead of being held across it, so a hero gone
    // by then is skipped.
    Characters::Player* hero = GameManager::LevelHero();
    if (hero && endPosition) hero->transform()->SetPosition(endPosition->position());
}

engine::Coroutine BoatEvent::EndFade() {
    co_await engine::WaitForSeconds(fadeOutDuration);
    if (UIManager* ui = UIManager::instance.get()) {
        Managers::Show(ui->fadeInFadeOutUI.UI, false);
        Managers::SetState(ui->fadeInFadeOutUI.ani, 0);
        ui->ToggleInGameUI(true);
    }
}

}  // namespace Halvex::v1::Events

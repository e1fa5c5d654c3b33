/*
 * Moves the hero out of the room in one step once the exit button is pressed. The trigger
 * callbacks keep the level manager's `exitTagiEvent` and the button in step with the hero's
 * presence, and Activate does the move. Activate and RestoreSmoothing share `sm`, which carries
 * the follow camera's smoothing across the snap.
 */
#include "game/events/ExitTagiEvent.h"

#include "engine/physics/Collider.h"
#include "game/cameras/CameraLook.h"
#include "game/characters/Player.h"
#include "game/events/TagiEvent.h"
#include "game/managers/GameManager.h"
#include "game/managers/UIManager.h"

namespace Halvex::v1::Events {

using Managers::GameManager;
using Managers::UIManager;

HALVEX_REGISTER(ExitTagiEvent, Managers::ContextEvent) {
    HALVEX_FIELDS(cameraViewEvents, spawnPoint, camTarget, battleCam, tagiCam, tagiEvent, sm);
    HALVEX_METHODS(Activate);
}

void ExitTagiEvent::OnTriggerStay(engine::Collider* other) {
    if (!other->CompareTag("Player")) return;
    if (GameManager* gm = GameManager::instance.get()) gm->exitTagiEvent = this;
    if (UIManager* ui = UIManager::instance.get()) Managers::Show(ui->gameUI.exitTagiRoomButton, true);
}

void ExitTagiEvent::OnTriggerExit(engine::Collider* other) {
    if (!other->CompareTag("Player")) return;
    if (GameManager* gm = GameManager::instance.get()) gm->exitTagiEvent = nullptr;
    if (UIManager* ui = UIManager::instance.get()) Managers::Show(ui->gameUI.exitTagiRoomButton, false);
}

void ExitTagiEvent::Activate() {
    GameManager* gm = GameManager::instance.get();
    Characters::Player* hero = GameManager::LevelHero();
    // A hero found here is taken to mean that the manager exists too, so `gm` gets no check of its
    // own below.
    if (!hero || !spawnPoint) return;
    if (Cameras::CameraLook* look = gm->camLook.get()) {
        // The old value has to be stored before the zero is written, or there would be nothing to
        // give back.
        sm = look->smooth;
        look->smooth = 0;
    }
    engine::Quaternion facing = spawnPoint->rotation();
    hero->transform()->SetPositionAndRotation(spawnPoint->position(), facing);
    if (camTarget) camTarget->SetRotation(facing);
    if (battleCam) battleCam->SetEnabled(true);
    if (tagiCam) tagiCam->SetEnabled(false);
    if (UIManager* ui = UIManager::instance.get()) Managers::Show(ui->gameUI.exitTagiRoomButton, false);
    if (tagiEvent) tagiEvent->gameObject()->SetActive(false);
    for (const auto& zone : cameraViewEvents)
        if (zone) zone->SetActive(true);
    StartCoroutine(RestoreSmoothing());
}

engine::Coroutine ExitTagiEvent::RestoreSmoothing() {
    // The coroutine belongs to the exit's own object, which therefore has to stay active through
    // the wait for the smoothing to come back.
    co_await engine::WaitForSeconds(kSnapSeconds);
    GameManager* gm = GameManager::instance.get();
    if (gm && gm->camLook) gm->camLook->smooth = sm;
}

}  // namespace Halvex::v1::Events

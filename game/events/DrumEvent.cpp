#include "game/events/DrumEvent.h"

#include "game/managers/UIManager.h"

namespace Halvex::v1::Events {

HALVEX_REGISTER(DrumEvent, Characters::Character) { HALVEX_FIELDS(ani, targetCam, mainCam); }

// Every frame of the shot starts it again; the first sequence to end switches the drum off,
// which ends the others, so the shot lasts 4 s from the frame the drum broke.
void DrumEvent::Update() {
    if (baseProperties.health > 0) return;
    if (ani) ani->SetInteger("State", 1);
    if (targetCam) targetCam->SetEnabled(true);
    if (mainCam) mainCam->SetEnabled(false);
    StartCoroutine(SwitchCam());
    if (auto* ui = Managers::UIManager::instance.get()) ui->ToggleInGameUI(false);
}

engine::Coroutine DrumEvent::SwitchCam() {
    co_await engine::WaitForSeconds(kShotTime);
    if (mainCam) mainCam->SetEnabled(true);
    if (targetCam) targetCam->SetEnabled(false);
    if (auto* ui = Managers::UIManager::instance.get()) ui->ToggleInGameUI(true);
    gameObject()->SetActive(false);
}

}  // namespace Halvex::v1::Events

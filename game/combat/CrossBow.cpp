/*
 * Decides when the hero may operate a crossbow and passes the start and stop requests to its
 * handler. Staying in the trigger registers the crossbow with the level manager and shows the
 * button; leaving undoes both. The handler also clears that registration after a cancel or a shot,
 * which lets a later stay offer the crossbow again.
 */
#include "game/combat/CrossBow.h"

#include "engine/physics/Collider.h"
#include "game/managers/GameManager.h"
#include "game/managers/UIManager.h"

namespace Halvex::v1::Conbact {

using Managers::GameManager;
using Managers::UIManager;

HALVEX_REGISTER(CrossBow, engine::Behaviour) {
    HALVEX_FIELDS(handaler);
    HALVEX_METHODS(StartAction, StopAction);
}

namespace {
void ShowOperateButton(bool shown) {
    if (UIManager* ui = UIManager::instance.get()) Managers::Show(ui->gameUI.pullCrossBowButton, shown);
}
}  // namespace

void CrossBow::StartAction() {
    if (handaler) handaler->StartAction();
}

void CrossBow::StopAction() {
    if (handaler) handaler->CancelAction();
}

void CrossBow::OnTriggerStay(engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    if (!gm->boss) {
        ShowOperateButton(false);
        return;
    }
    // While registered, the button is left alone; otherwise the next stay would show it again
    // after StartAction hid it.
    if (gm->crossBow) return;
    if (handaler && handaler->launched) {
        ShowOperateButton(false);
        return;
    }
    ShowOperateButton(true);
    gm->crossBow = this;
}

void CrossBow::OnTriggerExit(engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    if (GameManager* gm = GameManager::instance.get()) gm->crossBow = nullptr;
    ShowOperateButton(false);
}

}  // namespace Halvex::v1::Conbact

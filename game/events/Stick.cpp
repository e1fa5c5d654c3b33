#include "game/events/Stick.h"

#include "engine/physics/Collider.h"
#include "game/characters/Player.h"
#include "game/managers/GameManager.h"
#include "game/managers/UIManager.h"

namespace Halvex::v1::Events {

HALVEX_REGISTER(Stick, engine::Behaviour) {}

void Stick::OnTriggerEnter(engine::Collider* other) {
    Managers::GameManager* gm = Managers::GameManager::instance.get();
    if (!other->CompareTag("Player") || !gm || !gm->player) return;
    gm->player->hasStick = true;
    Managers::UIManager* ui = Managers::UIManager::instance.get();
    if (ui) Managers::Show(ui->gameUI.stickIcon, true);
    Destroy(gameObject());
    if (ui) ui->ShowItemUI();
}

}  // namespace Halvex::v1::Events

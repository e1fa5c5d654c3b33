/*
 * On contact the hero is marked as carrying the stick, and the HUD and item display follow.
 */
#include "game/events/Stick.h"

#include "engine/physics/Collider.h"
#include "game/characters/Player.h"
#include "game/managers/GameManager.h"
#include "game/managers/UIManager.h"

namespace Halvex::v1::Events {

HALVEX_REGISTER(Stick, engine::Behaviour) {}

void Stick::OnTriggerEnter(engine::Collider* other) {
    Characters::Player* hero = Managers::GameManager::LevelHero();
    if (!other->CompareTag("Player") || !hero) return;
    // TagiEvent and TwoDoorEvent test this flag, so it is set even when there is no UI to update.
    hero->hasStick = true;
    Managers::UIManager* ui = Managers::UIManager::instance.get();
    if (ui) Managers::Show(ui->gameUI.stickIcon, true);
    Destroy(gameObject());
    if (ui) ui->ShowItemUI();
}

}  // namespace Halvex::v1::Events

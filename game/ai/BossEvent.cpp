/*
 * Starts a boss's cut-scene when the hero enters a trigger volume, skipping just the step whose
 * manager, camera, director or boss is absent.
 */
#include "game/ai/BossEvent.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/ai/BossBaseAI.h"
#include "game/cameras/CutsceneDirector.h"
#include "game/managers/GameManager.h"
#include "game/managers/UIManager.h"

namespace Halvex::v1::Events {

HALVEX_REGISTER(BossEvent, engine::Behaviour) { HALVEX_FIELDS(director, targetBoss); }

void BossEvent::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    if (Managers::UIManager* ui = Managers::UIManager::instance.get()) ui->ToggleInGameUI(false);
    if (Managers::GameManager* gm = Managers::GameManager::instance.get())
        if (gm->cam) gm->cam->SetEnabled(false);
    if (director) director->SetEnabled(true);
    if (targetBoss) {
        // Whatever state the boss held before, it begins in Intro.
        targetBoss->gameObject()->SetActive(true);
        targetBoss->SetAIState(AI::BossBaseAI::State::Intro);
    }
    // Switching the volume off last makes it fire once, so walking back through cannot restart the
    // intro.
    gameObject()->SetActive(false);
}

}  // namespace Halvex::v1::Events

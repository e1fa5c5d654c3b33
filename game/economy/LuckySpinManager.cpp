/*
 * Holds the prize wheel's shared state and tracks the segment at the pointer: a segment entering
 * the trigger replaces the one before, so the latest counts.
 */
#include "game/economy/LuckySpinManager.h"

#include "engine/physics/Collider.h"
#include "game/managers/UIManager.h"

namespace Halvex::v1::Utilities {

engine::Ref<LuckySpinManager> LuckySpinManager::instance;

HALVEX_REGISTER(LuckySpinManager, engine::Behaviour) {
    HALVEX_FIELDS(luckySpinItem, spinning, hasToken, rewardAmount, collectedType);
}

void LuckySpinManager::Awake() {
    instance = this;
    if (Managers::UIManager* ui = Managers::UIManager::instance.get())
        Managers::Show(ui->mainMenuUI.simpleLoading, false);
}

void LuckySpinManager::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag("LuckySpinItem")) return;
    // A tagged object without the component leaves the earlier segment in place.
    if (auto* item = other->GetComponent<LuckySpinItem>()) luckySpinItem = item;
}

}  // namespace Halvex::v1::Utilities

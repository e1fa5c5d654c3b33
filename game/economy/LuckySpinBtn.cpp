/*
 * Handles the wheel button's tap: it asks the wheel to spin and takes payment only after seeing
 * that a spin began.
 */
#include "game/economy/LuckySpinBtn.h"

#include "game/economy/LuckySpinManager.h"
#include "game/managers/DataManager.h"

using Halvex::v1::Managers::DataManager;
using Halvex::v1::Utilities::LuckySpinManager;

HALVEX_REGISTER(LuckySpinBtn, engine::Behaviour) { t.Field("luckySpin", &LuckySpinBtn::luckySpin); }

void LuckySpinBtn::OnMouseDown() {
    LuckySpinManager* spin = LuckySpinManager::instance.get();
    if (!luckySpin || !spin || spin->spinning) return;
    luckySpin->Spin();
    DataManager* dm = DataManager::instance.get();
    // Spin() returns nothing, so the shared flag, known to be false before the call, tells whether
    // the request was accepted.
    if (spin->spinning && dm && dm->data) dm->data->tokenAmount -= 1;
}

#pragma once
#include "engine/core/Behaviour.h"
#include "game/economy/LuckySpinItem.h"

namespace Halvex::v1::Utilities {

// The wheel's pointer and the spin's shared state: the segment that last entered the pointer's
// trigger volume (the prize when the wheel stops), whether the wheel turns, whether the token sits
// in the slot, and the prize waiting to be collected. Created with the lucky-spin scene, it hides
// the main menu's small loading indicator.
class LuckySpinManager : public engine::Behaviour {
    HALVEX_TYPE(LuckySpinManager)
public:
    static engine::Ref<LuckySpinManager> instance;

    engine::Ref<LuckySpinItem> luckySpinItem;
    bool spinning = false;
    bool hasToken = false;
    int rewardAmount = 0;
    LuckySpinItem::Type collectedType = LuckySpinItem::Type::CoinSmallPackage;

protected:
    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace Halvex::v1::Utilities

#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace Halvex::v1::UI {

// The upgrade view of the main menu: upgrade points (`battlePoint`) buy +30 maximum health,
// +3 base damage or +10 maximum mana each. The view is a second camera position: the object
// tagged "ShopCamera" blends its animator's float "Blend" from 0 (menu) to 1 (upgrade view),
// 10 % of the remaining distance per physics step, and the menu buttons and the upgrade panel
// swap on the way (the upgrade panel above 0.6, the menu between 0.4 and 0.5 on the way back).
// The menu's button group and `menuButtons` (the scene's other menu buttons) swap with it, so
// the upgrade view owns the screen and no panel opens over it.
// Each upgrade button's label says what a tap does ("Health 1000 → 1030"), from the saved stats.
// A point is spent at once; the stat rises and is saved kUpgradeSeconds later. Each upgrade
// ignores taps while its own delay runs. Leaving the menu before the delay ends applies and saves
// the upgrades still running, so a spent point is never lost.
class PlayerUpgrade : public engine::Behaviour {
    HALVEX_TYPE(PlayerUpgrade)
public:
    static constexpr float kUpgradeSeconds = 1.5f;

    static engine::Ref<PlayerUpgrade> instance;

    engine::Ref<engine::GameObject> targetCam;
    float cameraValue = 0;
    bool enterShop = false;
    bool actionDone = false;
    bool healthUpgrading = false;
    bool damageUpgrading = false;
    bool manaUpgrading = false;
    std::vector<engine::Ref<engine::GameObject>> menuButtons;
    engine::Ref<engine::Text> healthButtonText;
    engine::Ref<engine::Text> damageButtonText;
    engine::Ref<engine::Text> manaButtonText;

    void ToggleShop();
    void UpgradeHealth();
    void UpgradeDamage();
    void UpgradeMana();

protected:
    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    enum class Stat { Health, Damage, Mana };
    void Upgrade(Stat stat);
    engine::Coroutine DelayUpgrade(Stat stat);
    // Adds the stat's step, writes its text and clears its busy flag.
    void ApplyUpgrade(Stat stat);
    void WriteStatTexts();
    void WriteButtonTexts();
};

}  // namespace Halvex::v1::UI

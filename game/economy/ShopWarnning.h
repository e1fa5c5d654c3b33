#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/ui/Text.h"

// The shop's result popup. It shows for kShowSeconds; while it shows, further calls are ignored
// entirely (text included), so a quick second purchase is still made but shows nothing.
// Its animator's "State" is 1 while shown and 0 when hidden.
class ShopWarnning : public engine::Behaviour {
    HALVEX_TYPE(ShopWarnning)
public:
    enum class WarrningType { NotEnoughCoin = 0, NotEnoughGem = 1 };
    enum class SuccessType { Coin = 0, Gem = 1, Token = 2, HealthPortion = 3, ManaPortion = 4 };
    static constexpr float kShowSeconds = 1.0f;

    static engine::Ref<ShopWarnning> instance;

    engine::Ref<engine::Text> warrningText;

    void ShowErrorBox(WarrningType warrningType);
    void ShowSuccessBox(SuccessType successType, int amount);

protected:
    void Awake() override;
    void Start() override;

private:
    // Claims the popup; false while it is busy.
    bool Claim();
    engine::Coroutine Reset();

    engine::Ref<engine::Animator> ani;
    bool done = true;
};

HALVEX_ENUM(ShopWarnning::WarrningType, "ShopWarnning.WarrningType", NotEnoughCoin, NotEnoughGem)
HALVEX_ENUM(ShopWarnning::SuccessType, "ShopWarnning.SuccessType", Coin, Gem, Token, HealthPortion, ManaPortion)

#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "game/economy/Shop.h"

// One buy button of the shop: buys one unit of `itemName` with `currencyType`.
class ShopBtn : public engine::Behaviour {
    HALVEX_TYPE(ShopBtn)
public:
    Shop::CurrencyType currencyType = Shop::CurrencyType::Coin;
    std::string itemName;

    void Buy();
};

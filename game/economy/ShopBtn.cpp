/*
 * Passes a buy button's item and currency to the scene's Shop, or logs a warning without one.
 */
#include "game/economy/ShopBtn.h"

#include "engine/core/Debug.h"

HALVEX_REGISTER(ShopBtn, engine::Behaviour) {
    HALVEX_FIELDS(currencyType, itemName);
    HALVEX_METHODS(Buy);
}

void ShopBtn::Buy() {
    if (Shop* shop = Shop::instance.get())
        shop->BuyItem(itemName, currencyType);
    else
        engine::Debug::LogWarning("ShopBtn " + itemName + ": there is no shop in this scene");
}

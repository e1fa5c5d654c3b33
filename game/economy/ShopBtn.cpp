/*
 * Forwards a button press, with the item name and currency set on the button, to the current shop,
 * or logs a warning when none exists.
 */
#include "game/economy/ShopBtn.h"

#include "engine/core/Debug.h"

HALVEX_REGISTER(ShopBtn, engine::Behaviour) {
    t.Field("currencyType", &ShopBtn::currencyType);
    t.Field("itemName", &ShopBtn::itemName);
    t.Method("Buy", &ShopBtn::Buy);
}

void ShopBtn::Buy() {
    if (Shop* shop = Shop::instance.get())
        shop->BuyItem(itemName, currencyType);
    else
        engine::Debug::LogWarning("ShopBtn " + itemName + ": there is no shop in this scene");
}

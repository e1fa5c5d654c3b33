#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

// The main menu's shop: a catalogue of items, each bought one unit at a time with coins or gems
// from the saved balances. The item is granted before the price is taken, then the game saves.
// A balance equal to the price is enough.
class Shop : public engine::Behaviour {
    HALVEX_TYPE(Shop)
public:
    enum class ItemType {
        Token = 0,
        SmallGoldPackage = 1,
        LargeGoldPackage = 2,
        SmallGemPackage = 3,
        LargeGemPackage = 4,
        HealthPortion = 5,
        ManaPotion = 6,
    };
    enum class CurrencyType { Coin = 0, Gem = 1 };

    struct ItemData {
        HALVEX_RECORD(ItemData)
        std::string name;  // the key buttons use
        int amount = 0;    // units granted per purchase
        int coinCost = 0;
        int gemCost = 0;
        ItemType type = ItemType::Token;

        // Grants `amount` of the item to the saved balances and shows the success popup. Gold
        // packages grant coins and gem packages gems.
        void Buy() const;
    };

    static engine::Ref<Shop> instance;

    std::vector<ItemData> datas;

    // The first entry named `name`, or none.
    ItemData* GetItem(const std::string& name);
    // Unknown names do nothing; a short balance shows the not-enough popup and changes nothing.
    void BuyItem(const std::string& itemName, CurrencyType currencyType);

protected:
    void Awake() override;
};

HALVEX_ENUM(Shop::ItemType, "Shop.ItemType", Token, SmallGoldPackage, LargeGoldPackage, SmallGemPackage,
            LargeGemPackage, HealthPortion, ManaPotion)
HALVEX_ENUM(Shop::CurrencyType, "Shop.CurrencyType", Coin, Gem)

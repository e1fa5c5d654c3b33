/*
 * Looks up a catalogue entry by name, checks the chosen balance against its price, grants the
 * goods and saves. BuyItem handles lookup, payment and saving, while ItemData::Buy adds the goods
 * to the saved data and reports them in the popup.
 */
#include "game/economy/Shop.h"

#include "engine/core/Debug.h"
#include "game/economy/ShopWarnning.h"
#include "game/managers/DataManager.h"

using Halvex::v1::Managers::DataManager;

engine::Ref<Shop> Shop::instance;

HALVEX_REGISTER_RECORD(Shop::ItemData, "Shop.ItemData") { HALVEX_FIELDS(name, amount, coinCost, gemCost, type); }

HALVEX_REGISTER(Shop, engine::Behaviour) { t.Field("datas", &Shop::datas); }

namespace {

// Also null when the player properties are absent, so callers can dereference them after one
// check.
DataManager::Data* SavedData() {
    DataManager* dm = DataManager::instance.get();
    return dm && dm->data && dm->data->playerProperties ? dm->data.get() : nullptr;
}

// Without a popup in the scene the purchase still goes through, just unannounced.
void ShowSuccess(ShopWarnning::SuccessType type, int amount) {
    if (ShopWarnning* popup = ShopWarnning::instance.get()) popup->ShowSuccessBox(type, amount);
}

}  // namespace

void Shop::Awake() { instance = this; }

// The pointer leads into `datas`, so it holds only until that vector is changed.
Shop::ItemData* Shop::GetItem(const std::string& name) {
    for (ItemData& item : datas)
        if (item.name == name) return &item;
    return nullptr;
}

void Shop::BuyItem(const std::string& itemName, CurrencyType currencyType) {
    ItemData* item = GetItem(itemName);
    DataManager::Data* data = SavedData();
    if (!item || !data) return;
    auto& p = *data->playerProperties;
    // A reference, so the subtraction below lands in the saved balance. Gems are stored in `gen`.
    int& balance = currencyType == CurrencyType::Gem ? p.gen : p.coin;
    int price = currencyType == CurrencyType::Gem ? item->gemCost : item->coinCost;
    if (balance < price) {
        engine::Debug::Log(currencyType == CurrencyType::Gem ? "Not enough gen !" : "Not enough coin !");
        if (ShopWarnning* popup = ShopWarnning::instance.get())
            popup->ShowErrorBox(currencyType == CurrencyType::Gem ? ShopWarnning::WarrningType::NotEnoughGem
                                                                  : ShopWarnning::WarrningType::NotEnoughCoin);
        return;
    }
    // The balance was checked before this grant, so a package cannot pay for itself. With 100
    // coins, a pack of 250 coins costing 100 gives 350, then 250.
    item->Buy();
    balance -= price;
    DataManager::instance->SaveData(false);
}

void Shop::ItemData::Buy() const {
    DataManager::Data* data = SavedData();
    if (!data) return;
    auto& p = *data->playerProperties;
    using S = ShopWarnning::SuccessType;
    switch (type) {
        case ItemType::ManaPotion:
            p.manaPortionAmount += amount;
            ShowSuccess(S::ManaPortion, amount);
            break;
        case ItemType::HealthPortion:
            p.healthPortionAmount += amount;
            ShowSuccess(S::HealthPortion, amount);
            break;
        case ItemType::Token:
            // Tokens are counted in the saved data itself, not in the player properties.
            data->tokenAmount += amount;
            ShowSuccess(S::Token, amount);
            break;
        // Both sizes are granted alike; only the entry's `amount` sets them apart.
        case ItemType::SmallGoldPackage:
        case ItemType::LargeGoldPackage:
            p.coin += amount;
            ShowSuccess(S::Coin, amount);
            break;
        case ItemType::SmallGemPackage:
        case ItemType::LargeGemPackage:
            p.gen += amount;
            ShowSuccess(S::Gem, amount);
            break;
    }
    engine::Debug::Log("Purchase successful !, item name : " + name + ", amount : " + std::to_string(amount));
}

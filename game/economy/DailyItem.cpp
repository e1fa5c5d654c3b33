/*
 * Grants a daily reward when its item is tapped. ClickItem adds the reward to the player's data in
 * DataManager, stores the date and the next cycle position through the preferences and the panel,
 * then closes the item and saves the game. The grant comes before that save, so the saved data
 * includes it.
 */
#include "game/economy/DailyItem.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Preferences.h"
#include "game/economy/DailyReawrdManager.h"
#include "game/managers/DataManager.h"

using Halvex::v1::Managers::DataManager;

HALVEX_REGISTER(DailyItem, engine::Behaviour) {
    t.Field("index", &DailyItem::index);
    t.Field("amount", &DailyItem::amount);
    t.Field("itemType", &DailyItem::itemType);
    t.Field("readyToTook", &DailyItem::readyToTook);
    t.Field("taken", &DailyItem::taken);
    t.Field("itemRay", &DailyItem::itemRay);
    t.Field("manaAmount", &DailyItem::manaAmount);
    t.Field("tokenAmount", &DailyItem::tokenAmount);
    t.Field("coinAmount", &DailyItem::coinAmount);
    t.Method("ClickItem", &DailyItem::ClickItem);
}

void DailyItem::ClickItem() {
    DataManager* dm = DataManager::instance.get();
    // Checked before anything changes, so a tap on an unclaimable item or without loaded player
    // data grants nothing and leaves the cycle where it is.
    if (!readyToTook || !dm || !dm->data || !dm->data->playerProperties) return;
    auto& p = *dm->data->playerProperties;
    switch (itemType) {
        case Type::Coin: p.coin += amount; break;
        case Type::Mana: p.manaPortionAmount += amount; break;
        case Type::Health:
            p.healthPortionAmount += amount;
            engine::Debug::Log(std::to_string(amount) + " Health portion");
            break;
        case Type::Token:
            dm->data->tokenAmount += amount;
            engine::Debug::Log(std::to_string(amount) + " Token");
            break;
        // Uses its own three amounts and ignores `amount`.
        case Type::All:
            p.coin += coinAmount;
            p.manaPortionAmount += manaAmount;
            dm->data->tokenAmount += tokenAmount;
            break;
    }
    // Position 3 moves on to 4; position 6 would reach 7, the cycle length, and wraps to 0.
    int next = index + 1 == kCycleLength ? 0 : index + 1;
    // Set before the panel's Save, which writes the preferences, so date and position go out
    // together.
    engine::Preferences::Shared().SetString("date", engine::Clock::Now().ToString("d"));
    // Only the panel's time check makes an item claimable, so the panel is there.
    if (DailyReawrdManager* panel = DailyReawrdManager::instance.get()) panel->Save(next);
    // A second tap now stops at the check at the top.
    readyToTook = false;
    if (itemRay) itemRay->SetActive(false);
    dm->SaveData(false);
}

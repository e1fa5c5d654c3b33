#include "game/economy/DailyItem.h"

#include <exception>
#include <string>

#include "engine/core/Debug.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Preferences.h"
#include "game/economy/DailyReawrdManager.h"
#include "game/managers/DataManager.h"

using Halvex::v1::Managers::DataManager;

HALVEX_REGISTER(DailyItem, engine::Behaviour) {
    HALVEX_FIELDS(index, amount, itemType, readyToTook, taken, itemRay, manaAmount, tokenAmount, coinAmount);
    HALVEX_METHODS(ClickItem);
}

namespace {

struct Reward {
    DailyItem::Type type;
    int amount, coinAmount, manaAmount, tokenAmount;
};

// Adds a reward to the saved balances (`sign` 1), or takes it back (`sign` -1).
void Grant(const Reward& r, Halvex::v1::Managers::DataManager::Data& data, int sign) {
    auto& p = *data.playerProperties;
    switch (r.type) {
        case DailyItem::Type::Coin: p.coin += sign * r.amount; break;
        case DailyItem::Type::Mana: p.manaPortionAmount += sign * r.amount; break;
        case DailyItem::Type::Health:
            p.healthPortionAmount += sign * r.amount;
            if (sign > 0) engine::Debug::Log(std::to_string(r.amount) + " Health portion");
            break;
        case DailyItem::Type::Token:
            data.tokenAmount += sign * r.amount;
            if (sign > 0) engine::Debug::Log(std::to_string(r.amount) + " Token");
            break;
        case DailyItem::Type::All:
            p.coin += sign * r.coinAmount;
            p.manaPortionAmount += sign * r.manaAmount;
            data.tokenAmount += sign * r.tokenAmount;
            break;
    }
}

}  // namespace

// A claim is all or nothing: the reward, the claimed day in the preferences and the save file go
// together. Whatever can fail before the reward is given (reading the date, writing the
// preferences) comes first; a save that fails afterwards takes the reward and the claim back, and
// the item can be claimed again.
void DailyItem::ClickItem() {
    DataManager* dm = DataManager::instance.get();
    if (!readyToTook || !dm || !dm->data || !dm->data->playerProperties) return;
    std::string today;
    try {
        today = engine::Clock::Now().ToString("d");
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("Daily reward not claimed: the device date cannot be read (") + e.what() +
                                ")");
        return;
    }
    const int next = index + 1 == kCycleLength ? 0 : index + 1;
    const DailyReawrdManager::Claim before = DailyReawrdManager::StoredClaim();
    if (!DailyReawrdManager::StoreClaim({today, next})) {
        engine::Debug::LogError("Daily reward not claimed: the preferences cannot be written");
        return;
    }
    const Reward reward{itemType, amount, coinAmount, manaAmount, tokenAmount};
    Grant(reward, *dm->data, 1);
    readyToTook = false;
    if (itemRay) itemRay->SetActive(false);
    dm->SaveDataThen(false, [self = engine::Ref<DailyItem>(this), data = dm->data, reward, before](bool saved) {
        if (saved) return;
        if (data->playerProperties) Grant(reward, *data, -1);
        if (!DailyReawrdManager::StoreClaim(before))
            engine::Debug::LogError("Daily reward: the claim could not be taken back from the preferences");
        engine::Debug::LogError("Daily reward not claimed: the game could not be saved");
        DailyItem* item = self.get();
        if (!item) return;
        item->readyToTook = true;
        if (item->itemRay) item->itemRay->SetActive(true);
    });
}

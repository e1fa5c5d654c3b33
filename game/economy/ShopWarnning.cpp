/*
 * Shows the result of a purchase for a fixed time. Both show methods first call Claim, which takes
 * the popup and starts Reset; Reset hides it after the wait and frees it for the next call.
 */
#include "game/economy/ShopWarnning.h"

#include <string>

#include "game/managers/UIRecords.h"

engine::Ref<ShopWarnning> ShopWarnning::instance;

HALVEX_REGISTER(ShopWarnning, engine::Behaviour) { HALVEX_FIELDS(warrningText, ani, done); }

void ShopWarnning::Awake() { instance = this; }

void ShopWarnning::Start() { ani = GetComponent<engine::Animator>(); }

// `done` means free. Clearing it here, before the text is written, keeps a later call from
// replacing the message on show.
bool ShopWarnning::Claim() {
    if (!done) return false;
    done = false;
    StartCoroutine(Reset());
    return true;
}

engine::Coroutine ShopWarnning::Reset() {
    co_await engine::WaitForSeconds(kShowSeconds);
    Halvex::v1::Managers::SetState(ani, 0);
    done = true;
}

void ShopWarnning::ShowErrorBox(WarrningType warrningType) {
    if (!Claim()) return;
    switch (warrningType) {
        case WarrningType::NotEnoughCoin:
            Halvex::v1::Managers::SetText(warrningText, "You dont have enough coin !!");
            break;
        case WarrningType::NotEnoughGem:
            Halvex::v1::Managers::SetText(warrningText, "You dont have enough gem !!");
            break;
    }
    // Set after the text, so the popup opens with its new message.
    Halvex::v1::Managers::SetState(ani, 1);
}

void ShopWarnning::ShowSuccessBox(SuccessType successType, int amount) {
    if (!Claim()) return;
    const char* suffix = nullptr;
    switch (successType) {
        case SuccessType::Coin: suffix = " Coins"; break;
        case SuccessType::Gem: suffix = " Gems"; break;
        case SuccessType::Token: suffix = " Tokens"; break;
        case SuccessType::HealthPortion: suffix = " Heath portion"; break;
        case SuccessType::ManaPortion: suffix = " Mana portion"; break;
    }
    // Five tokens read "You got 5 Tokens"; a type without a suffix keeps the previous text.
    if (suffix) Halvex::v1::Managers::SetText(warrningText, "You got " + std::to_string(amount) + suffix);
    Halvex::v1::Managers::SetState(ani, 1);
}

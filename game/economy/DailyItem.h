#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

// One reward of the daily cycle. The time check makes it claimable (`readyToTook`, its highlight
// `itemRay` shown); a tap then grants it, moves the cycle on (after position 6 back to 0),
// stores today's date and the next position in the preferences, and saves the game.
class DailyItem : public engine::Behaviour {
    HALVEX_TYPE(DailyItem)
public:
    enum class Type { Coin = 0, Mana = 1, Health = 2, Token = 3, All = 4 };
    static constexpr int kCycleLength = 7;

    int index = 0;
    int amount = 0;  // the reward of a single-kind item
    // The reward's kind. Named apart from "type", which the scene format and Component keep for
    // the component's own type.
    Type itemType = Type::Coin;
    bool readyToTook = false;
    bool taken = false;
    engine::Ref<engine::GameObject> itemRay;
    int manaAmount = 0;  // the three rewards of an All item
    int tokenAmount = 0;
    int coinAmount = 0;

    void ClickItem();
};

HALVEX_ENUM(DailyItem::Type, "DailyItem.Type", Coin, Mana, Health, Token, All)

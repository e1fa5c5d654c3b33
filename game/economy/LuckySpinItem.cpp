/*
 * Maps the prize kind of a wheel segment to an amount and a text through two static lookups that
 * need no segment instance, so that 220 and " Coins" can be joined into "220 Coins".
 */
#include "game/economy/LuckySpinItem.h"

namespace Halvex::v1::Utilities {

HALVEX_REGISTER(LuckySpinItem, engine::Behaviour) { t.Field("itemType", &LuckySpinItem::itemType); }

int LuckySpinItem::RewardAmount(Type type) {
    switch (type) {
        case Type::CoinSmallPackage: return 220;
        case Type::CoinLargePackage: return 600;
        case Type::HealthPortion: return 3;
        case Type::ManaPortion: return 3;
        case Type::Token: return 1;
        case Type::GemSmallPackage: return 5;
        case Type::GemLargePackage: return 15;
    }
    return 0;
}

// The leading space lets the suffix follow the number directly. A value outside the enum gets an
// empty text, as it gets 0 above.
const char* LuckySpinItem::RewardSuffix(Type type) {
    switch (type) {
        case Type::CoinSmallPackage:
        case Type::CoinLargePackage: return " Coins";
        case Type::HealthPortion: return " Health Portion";
        case Type::ManaPortion: return " Mana Portion";
        case Type::Token: return " Token";
        case Type::GemSmallPackage:
        case Type::GemLargePackage: return " Gems";
    }
    return "";
}

}  // namespace Halvex::v1::Utilities

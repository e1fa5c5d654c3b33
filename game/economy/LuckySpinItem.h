#pragma once
#include "engine/core/Behaviour.h"

namespace Halvex::v1::Utilities {

// One segment of the prize wheel, with a trigger volume and the tag "LuckySpinItem".
class LuckySpinItem : public engine::Behaviour {
    HALVEX_TYPE(LuckySpinItem)
public:
    enum class Type {
        CoinSmallPackage = 0,
        CoinLargePackage = 1,
        HealthPortion = 2,
        ManaPortion = 3,
        Token = 4,
        GemSmallPackage = 5,
        GemLargePackage = 6,
    };

    // The segment's prize kind. Named apart from "type", which the scene format and Component
    // keep for the component's own type.
    Type itemType = Type::CoinSmallPackage;

    // The prize of a segment of this type: how much, and the popup's suffix.
    static int RewardAmount(Type type);
    static const char* RewardSuffix(Type type);
};

}  // namespace Halvex::v1::Utilities

HALVEX_ENUM(Halvex::v1::Utilities::LuckySpinItem::Type, "LuckySpinItem.Type", CoinSmallPackage, CoinLargePackage,
            HealthPortion, ManaPortion, Token, GemSmallPackage, GemLargePackage)

#pragma once
#include "engine/core/Behaviour.h"
#include "game/economy/LuckySpin.h"

// The wheel's spin button, tapped on its collider: starts a spin of `luckySpin` and, when that
// tap started one, charges one token from the saved balance.
class LuckySpinBtn : public engine::Behaviour {
    HALVEX_TYPE(LuckySpinBtn)
public:
    engine::Ref<Halvex::v1::Utilities::LuckySpin> luckySpin;

protected:
    void OnMouseDown() override;
};

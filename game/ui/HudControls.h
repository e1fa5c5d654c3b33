#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Halvex::v1::UI {

// The keyboard and controller shortcuts of the level's HUD: each bound key clicks its HUD button,
// so a key does exactly what a tap does, and only while the button is shown. The context action
// clicks the first of the context buttons on offer. (Attack and roll are read by the hero.)
class HudControls : public engine::Behaviour {
    HALVEX_TYPE(HudControls)
public:
    engine::Ref<engine::GameObject> spell1, spell2, spell3, healthPotion, manaPotion;
    std::vector<engine::Ref<engine::GameObject>> contextButtons;

protected:
    void Update() override;
};

}  // namespace Halvex::v1::UI

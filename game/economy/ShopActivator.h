#pragma once
#include "engine/core/Behaviour.h"

namespace Halvex::v1::UI {

// The tappable shop of the menu scene: a tap on its collider toggles the upgrade view.
class ShopActivator : public engine::Behaviour {
    HALVEX_TYPE(ShopActivator)

protected:
    void OnMouseDown() override;
};

}  // namespace Halvex::v1::UI

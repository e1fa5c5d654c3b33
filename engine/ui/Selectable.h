#pragma once
// Base of the widgets a player operates (buttons, toggles, sliders). A widget that is not
// interactable, disabled or inactive ignores the pointer and clicks.
#include "engine/core/Component.h"

namespace engine {

class Selectable : public Component {
    HALVEX_TYPE(Selectable)
public:
    bool interactable = true;

    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }

protected:
    Selectable() = default;
};

}  // namespace engine

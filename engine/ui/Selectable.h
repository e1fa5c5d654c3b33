#pragma once
// Base of the widgets a player operates (buttons, toggles, sliders). A widget that is not
// interactable, disabled or inactive ignores the pointer and clicks. firstFocus marks the widget
// the keyboard and controller focus starts from when its screen shows (Focus.h).
#include "engine/core/Component.h"

namespace engine {

class Selectable : public Component {
    HALVEX_TYPE(Selectable)
public:
    bool interactable = true;
    bool firstFocus = false;

    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }

protected:
    Selectable() = default;
};

}  // namespace engine

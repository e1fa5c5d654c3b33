#pragma once
// A push button: a click runs onClick. A cancel button is the one the back key presses while it
// can be reached (Focus::Cancel): a panel's close or back button.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button final : public Selectable {
    HALVEX_TYPE(Button)
public:
    UIEvent<> onClick;
    bool cancel = false;

    // Runs onClick when the button is interactable; returns whether it did.
    bool Click();
};

}  // namespace engine

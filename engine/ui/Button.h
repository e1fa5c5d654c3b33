#pragma once
// A push button: a click runs onClick.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button final : public Selectable {
    HALVEX_TYPE(Button)
public:
    UIEvent<> onClick;

    // Runs onClick when the button is interactable; returns whether it did.
    bool Click();
};

}  // namespace engine

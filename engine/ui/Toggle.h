#pragma once
// An on/off switch. Changing isOn through SetIsOn (or a click) runs onValueChanged with the
// new value; setting the same value again does not.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Toggle final : public Selectable {
    HALVEX_TYPE(Toggle)
public:
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
    // Flips isOn when interactable; returns whether it did.
    bool Click();

private:
    bool isOn_ = true;
};

}  // namespace engine

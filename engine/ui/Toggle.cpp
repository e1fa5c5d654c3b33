/*
 * Holds a switch's state; clicks and scripted changes share SetIsOn, which stores before it
 * notifies, so listeners read the new value.
 */
#include "engine/ui/Toggle.h"

namespace engine {

HALVEX_REGISTER(Toggle, Selectable) {
    t.Field("isOn", &Toggle::isOn_);
    HALVEX_FIELDS(onValueChanged);
    HALVEX_METHODS(SetIsOn);
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    onValueChanged.Invoke(on);
}

bool Toggle::Click() {
    if (!IsInteractable()) return false;
    SetIsOn(!isOn_);
    return true;
}

}  // namespace engine

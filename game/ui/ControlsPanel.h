#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

namespace Halvex::v1::UI {

// The settings rows of the key bindings: each row shows an action with its key and its
// controller button; clicking a row waits for the next key or button pressed, which becomes the
// binding (Escape gives up). Every change is saved in the preferences at once.
class ControlsPanel : public engine::Behaviour {
    HALVEX_TYPE(ControlsPanel)
public:
    // One per action, in the order of Controls::Action.
    std::vector<engine::Ref<engine::Text>> keyLabels;
    std::vector<engine::Ref<engine::Text>> padLabels;
    engine::Ref<engine::Text> hint;

    void Listen(int action);
    void ResetDefaults();
    // While listening: binds the first key pressed this frame. True when it took a key (the
    // caller then leaves that key alone).
    bool Capture();
    bool listening() const { return listening_ >= 0; }

protected:
    void OnEnable() override;
    void OnDisable() override { listening_ = -1; }

private:
    void Refresh();
    void Store();
    int listening_ = -1;
};

}  // namespace Halvex::v1::UI

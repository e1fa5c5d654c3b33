#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Halvex::v1::UI {

class ControlsPanel;

// The pause menu of a level. The pause key (Escape, or Start on a controller) or the HUD's pause
// button stops the world's game time and shows the menu: resume, settings (the key bindings),
// back to the main menu. The pause key closes the settings first, then resumes. It runs while
// the world is paused, and also drives the bindings panel when the main menu's settings open it.
class PauseMenu : public engine::Behaviour {
    HALVEX_TYPE(PauseMenu)
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> hud;  // pausing is offered while the level's HUD shows
    engine::Ref<ControlsPanel> controls;

    void Pause();
    void Resume();
    void OpenSettings();
    void CloseSettings();
    void BackToMenu();
    // Whether this frame's keys were taken here (the pause key, or a key given to a binding), so
    // that menu navigation leaves them alone.
    bool tookKeysThisFrame() const;

protected:
    void Awake() override { runsWhilePaused = true; }
    void Update() override;

private:
    int64_t tookKeysFrame_ = -1;
};

}  // namespace Halvex::v1::UI

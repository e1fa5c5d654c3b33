#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Focus.h"

namespace Halvex::v1::UI {

class ControlsPanel;
class PauseMenu;

// Menus without the pointer: the arrow keys, the controller's d-pad or a stick pushed past half
// way move the focus between the shown screen's buttons, once at the press and, held, again after
// a short delay at a steady rate (once the menus are used so, each screen that opens shows its
// focus at once; a pointer press hides it again), Enter or A presses the focused one (or the
// screen's first button when none is focused), Escape or B presses the screen's back or close
// button. It stands aside while the level's HUD is played (A attacks there: a HUD button can be
// reached, so no clip or panel covers the HUD and the game is not paused), while the bindings
// panel waits for a key, and in a frame whose keys the pause menu took.
// Dialogs of a running level take the focus too. One shown on the live HUD (`hudDialogs`: the
// companion's offer and her reward) keeps the focus among its own buttons and takes Enter and A
// from the game (and Escape and B when it has a way back); the hero still walks. One that hides
// the HUD (a talk, the lose panel) takes the whole game input while it shows. Either way the key
// that pressed a dialog's button does nothing in the game until it is released (MenuHold).
class MenuNavigation : public engine::Behaviour {
    HALVEX_TYPE(MenuNavigation)
public:
    engine::Ref<engine::GameObject> hud;
    engine::Ref<PauseMenu> pauseMenu;
    engine::Ref<ControlsPanel> controls;
    std::vector<engine::Ref<engine::GameObject>> hudDialogs;

protected:
    void Awake() override { runsWhilePaused = true; }
    void LateUpdate() override;

private:
    bool HudPlayed(const engine::Focus& focus) const;
    // Confines the focus to the first shown HUD dialog that has a widget to reach and returns
    // it; without one, frees the focus and returns nullptr.
    engine::GameObject* ConfineToHudDialog(engine::Focus& focus) const;
    // The step the held direction makes this frame: at the press, then repeated while held.
    engine::Vector2 Step();
    engine::Vector2 held_;     // the direction held last frame (one axis, -1..1)
    double nextRepeat_ = 0;    // real time of the held direction's next step
    bool keysDriven_ = false;              // the menus were last used by keys or a controller
};

}  // namespace Halvex::v1::UI

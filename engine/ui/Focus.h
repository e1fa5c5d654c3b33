#pragma once
// The keyboard and controller focus: one widget (button, toggle or slider) that direction keys
// move and the submit key presses. Only widgets a pointer could press right now take the focus:
// active, interactable, and the topmost widget at their centre, so whatever a modal panel or a
// screen-wide backdrop covers is out of reach. When the focused widget leaves the screen, the next
// move or press starts again from the widget the screen was left from, or from the screen's
// first widget: the topmost one marked firstFocus, else the first one drawn.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button;
class GameObject;
class UIService;

class Focus {
public:
    explicit Focus(const UIService& ui) : ui_(ui) {}

    // The focused widget while it can be reached; nullptr otherwise.
    Selectable* current() const;
    // Moves to the nearest reachable widget in `direction` (screen axes, y up), staying put when
    // there is none; a focused slider takes left and right as steps of its value. Without a
    // focus it focuses the screen's first widget.
    void Move(Vector2 direction);
    // Presses the focused widget (a button clicks, a toggle flips); without a focus, focuses the
    // screen's first widget and presses it. False when nothing was pressed.
    bool Submit();
    // Clicks the topmost reachable button marked cancel; false when the screen has none.
    bool Cancel();
    // The button Cancel would click; nullptr when the screen has no way back.
    Button* CancelButton() const;
    void Clear() { current_ = nullptr; }
    // Focuses the widget this screen was left from, when the screen shows again (back from a
    // panel, the focus is where it was before), else the screen's first widget.
    void FocusFirst();
    // The widgets that can take the focus, in drawing order.
    std::vector<Selectable*> Reachable() const;
    // Only widgets at or under `root` take the focus from now on (nullptr: every widget): a
    // dialog shown over a screen whose own widgets stay live, as an offer on a level's HUD.
    void Confine(GameObject* root) { root_ = root; }

private:
    Selectable* First() const;
    bool CanReach(const Selectable* s) const;
    bool Within(const Selectable* s) const;
    void Set(Selectable* s);
    const UIService& ui_;
    Ref<GameObject> root_;
    Ref<Selectable> current_;
    std::vector<Ref<Selectable>> left_;  // widgets focused before, the latest last
};

}  // namespace engine

#pragma once
// The world's UI: canvases, pointer hits and clicks. Each frame after the Update phase it routes
// the pointer (as sampled by the input model) to widgets: a press on a button or toggle that is
// released over the same widget clicks it, a press on a slider drags its value, a press on a
// joystick drags the stick until released. A pointer press drops the keyboard and controller
// focus (Focus.h).
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Service.h"
#include "engine/math/Vector.h"
#include "engine/ui/Focus.h"

namespace engine {

class Canvas;
class GameObject;
class Joystick;
class Selectable;
class Slider;

class UIService final : public Service {
public:
    static constexpr ServiceOrder kOrder = ServiceOrder::UI;
    explicit UIService(World&) : focus_(*this) {}

    // A click on `widget` (a scripted click names the widget by path): the first enabled
    // button or toggle on it or above it handles the click. Returns false, doing nothing, when
    // the widget is missing or inactive, nothing handles the click, or the handler is not
    // interactable.
    bool Click(GameObject* widget);
    // The topmost active widget under a screen point (pixels, origin bottom-left): the last
    // drawn enabled graphic with raycastTarget whose rectangle holds the point. Canvases draw
    // in sortingOrder, then in the order they were enabled; within a canvas, parents before
    // children and children in order.
    GameObject* Raycast(Vector2 screen) const;
    // The root canvases in drawing order.
    std::vector<Canvas*> DrawOrder() const;
    Focus& focus() { return focus_; }
    const Focus& focus() const { return focus_; }

    void PostUpdate(double dt) override;
    bool runsWhilePaused() const override { return true; }

    // Canvases join while enabled and active.
    void Add(Canvas* canvas);
    void Remove(Canvas* canvas);

private:
    std::vector<Canvas*> canvases_;
    Focus focus_;
    Ref<Selectable> pressed_;
    Ref<Slider> slider_;
    Ref<Joystick> joystick_;
};

}  // namespace engine

#pragma once
// The world's UI: canvases, pointer hits and clicks. Each frame after the Update phase it routes
// the mouse and every finger (as sampled by the input model) to widgets, each on its own: a press
// on a button or toggle that is released over the same widget clicks it, and one that slides off
// it lets it go (it clicks nothing, even back over it); a press on a slider drags its value, a
// press on a joystick drags the stick until released. A finger belongs to the widget it went down
// on: a slider or joystick another finger holds ignores it. A press drops the keyboard and
// controller focus (Focus.h).
#include <map>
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
    // What one pointer went down on.
    struct Press {
        Ref<Selectable> button;
        Ref<Slider> slider;
        Ref<Joystick> joystick;
    };
    // The mouse's key; fingers are keyed by their id.
    static constexpr long long kMouse = -(1LL << 40);

    void Down(long long pointer, Vector2 screen);
    void Drag(Press& press, Vector2 screen);
    void Up(long long pointer, Vector2 screen);
    bool Held(const Slider* slider, const Joystick* joystick) const;

    std::vector<Canvas*> canvases_;
    Focus focus_;
    std::map<long long, Press> presses_;
};

}  // namespace engine

/*
 * Turns a pointer drag into a stick vector and writes it to two input axes. An accepted press
 * starts the drag, later moves update it, and a reset ends it; moves without an accepted press are
 * ignored.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace engine {

HALVEX_REGISTER(Joystick, Component) {
    HALVEX_FIELDS(handleRange, deadZone);
    HALVEX_METHODS(ResetJoystick);
}

void Joystick::OnPointerDown(Vector2 screen) {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!isActiveAndEnabled() || !rt || !rt->ScreenRect().Contains(screen)) return;
    dragging_ = true;
    OnDrag(screen);
}

void Joystick::OnDrag(Vector2 screen) {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!dragging_ || !rt) return;
    Rect r = rt->ScreenRect();
    float radius = std::min(r.width, r.height) * 0.5f * handleRange;
    // In a 200x100 rectangle with handleRange 1 the radius is 50, so 25 pixels right of centre
    // gives (0.5, 0).
    Vector2 v = radius > 0 ? (screen - r.center()) / radius : Vector2{};
    if (v.magnitude() > 1) v = v.normalized();
    if (v.magnitude() < deadZone) v = {};
    input_ = v;
    Input::SetAxis("Horizontal", v.x);
    Input::SetAxis("Vertical", v.y);
}

void Joystick::ResetJoystick() {
    input_ = {};
    dragging_ = false;
    Input::SetAxis("Horizontal", 0);
    Input::SetAxis("Vertical", 0);
}

}  // namespace engine

#pragma once
// The on-screen stick. A pointer pressed inside its rectangle and dragged moves the stick: the
// offset from the rectangle's centre, divided by `handleRange` times half the rectangle's
// smaller side and limited to length 1, is written to the input axes "Horizontal" and
// "Vertical" (so the game reads it from the next frame on, like any input). Offsets shorter than
// `deadZone` read as 0. Releasing the pointer and ResetJoystick write 0 to both axes, and so
// does disabling a stick that is held or off centre.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

class Joystick final : public Component {
    HALVEX_TYPE(Joystick)
public:
    float handleRange = 1;
    float deadZone = 0;  // 0..1

    float Horizontal() const { return input_.x; }
    float Vertical() const { return input_.y; }
    Vector2 Direction() const { return input_; }
    bool dragging() const { return dragging_; }

    // Pointer events in screen pixels, delivered by the UI service.
    void OnPointerDown(Vector2 screen);
    void OnDrag(Vector2 screen);
    void OnPointerUp() { ResetJoystick(); }
    void ResetJoystick();

protected:
    void OnDisable() override {
        if (dragging_ || !(input_ == Vector2{})) ResetJoystick();
    }

private:
    Vector2 input_;
    bool dragging_ = false;
};

}  // namespace engine

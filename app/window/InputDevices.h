#pragma once
// Turns the window's device events into the engine's input model: the mouse drives the pointer
// (pixels, origin bottom-left) and its primary button; every finger is a touch of its own,
// numbered from 0 by the lowest number free when it goes down (the first also drives the
// pointer, in the input model); keyboard keys the engine
// names (letters, digits, Space, Escape, Return, Tab, Backspace, F1, the arrows and modifiers) are
// keys; WASD and the arrows also set the axes "Horizontal" and "Vertical" whenever the held set
// changes (so the on-screen joystick keeps them otherwise); a game controller's left stick sets the
// axes, its face, shoulder, Start and Back buttons and its triggers hold the Pad keys, and its pad
// holds the arrows.
#include <functional>
#include <map>

#include "app/InputScript.h"
#include "engine/input/Input.h"

union SDL_Event;
struct _SDL_GameController;

namespace Halvex::App {

class Window;

// The axis values of held direction keys: opposite keys cancel out.
struct DirectionKeys {
    bool left = false, right = false, up = false, down = false;
    float horizontal() const { return (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f); }
    float vertical() const { return (up ? 1.0f : 0.0f) - (down ? 1.0f : 0.0f); }
};

class InputDevices {
public:
    explicit InputDevices(const Window& window) : window_(window) {}
    ~InputDevices();
    InputDevices(const InputDevices&) = delete;
    InputDevices& operator=(const InputDevices&) = delete;

    void Handle(const SDL_Event& event);
    // Lets go of everything held (the window lost focus).
    void Release();
    // Told of every write into the input model, as it happens.
    std::function<void(const InputEvent&)> fed;

private:
    void Feed(const InputEvent& event);
    void Key(engine::KeyCode key, bool down);
    void Axis(const char* name, float value);
    void Pointer(float pixelX, float pixelY);
    void Button(bool down);
    void Finger(long long sdlFinger, float x, float y, bool down);
    void Stick(int axis, int value);

    const Window& window_;
    // Which device holds each key: the keyboard and the controller may both press Space.
    std::map<engine::KeyCode, int> held_;
    DirectionKeys directions_;
    float stickX_ = 0, stickY_ = 0;
    bool leftTrigger_ = false, rightTrigger_ = false;
    float pointerX_ = 0, pointerY_ = 0;  // the last position written, in the model's pixels
    struct HeldFinger {
        int number;
        float x, y;  // SDL's last place of it, fractions of the window
    };
    std::map<long long, HeldFinger> fingers_;  // the fingers down, by SDL's finger id
    std::map<int, _SDL_GameController*> controllers_;
};

}  // namespace Halvex::App

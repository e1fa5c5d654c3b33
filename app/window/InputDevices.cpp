/*
 * Sorts SDL events by type and turns each into writes to the engine's input model. Handle passes
 * keys, controller buttons and triggers to Key, which counts holders and derives the direction
 * axes; mouse, fingers and sticks have paths of their own. Every write ends in Feed, which updates
 * the model before telling the listener. The held counts, finger table and last stick values
 * persist between events, so that changes can be told from repeats and Release can undo what is
 * still held.
 */
#include "app/window/InputDevices.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "app/window/Window.h"

namespace Halvex::App {
namespace {

using engine::KeyCode;

KeyCode FromScancode(SDL_Scancode s) {
    // SDL numbers the digit row 1 to 9 and then 0, so the offset works only for 1 to 9: the 3 key
    // is two past 1 and gives Alpha1 + 2. Zero has its own case below.
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
    switch (s) {
        case SDL_SCANCODE_0: return KeyCode::Alpha0;
        case SDL_SCANCODE_SPACE: return KeyCode::Space;
        case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
        case SDL_SCANCODE_AC_BACK: return KeyCode::Escape;  // Android's back button
        case SDL_SCANCODE_RETURN: return KeyCode::Return;
        case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;
        case SDL_SCANCODE_UP: return KeyCode::Up;
        case SDL_SCANCODE_DOWN: return KeyCode::Down;
        case SDL_SCANCODE_LEFT: return KeyCode::Left;
        case SDL_SCANCODE_RIGHT: return KeyCode::Right;
        case SDL_SCANCODE_F1: return KeyCode::F1;
        case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
        case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
        case SDL_SCANCODE_TAB: return KeyCode::Tab;
        case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
        default: break;
    }
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) {
        // Letters by name: the enumeration lists them out of alphabetical order.
        const char name[2] = {static_cast<char>('A' + (s - SDL_SCANCODE_A)), 0};
        return engine::KeyCodeFromName(name);
    }
    return KeyCode::None;
}

KeyCode FromControllerButton(int b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return KeyCode::PadA;
        case SDL_CONTROLLER_BUTTON_B: return KeyCode::PadB;
        case SDL_CONTROLLER_BUTTON_X: return KeyCode::PadX;
        case SDL_CONTROLLER_BUTTON_Y: return KeyCode::PadY;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return KeyCode::PadLeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return KeyCode::PadRightShoulder;
        case SDL_CONTROLLER_BUTTON_START: return KeyCode::PadStart;
        case SDL_CONTROLLER_BUTTON_BACK: return KeyCode::PadBack;
        // The pad yields the same codes as the keyboard's arrows, so Key counts both as holders of
        // one key and also turns the pad into axis values.
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::Right;
        default: return KeyCode::None;
    }
}

// Stick travel below this fraction reads as centred: sticks rarely rest at exactly 0.
constexpr float kStickDeadZone = 0.2f;
// A trigger pulled past this fraction holds its key.
constexpr float kTriggerPress = 0.5f;

}  // namespace

// Closes the controllers still connected, so it must run before SDL itself is shut down.
InputDevices::~InputDevices() {
    for (auto& [id, c] : controllers_) SDL_GameControllerClose(c);
}

void InputDevices::Key(KeyCode key, bool down) {
    if (key == KeyCode::None) return;
    int& count = held_[key];
    // A key stays down until its last holder lets go: with Space held on two devices, the first
    // release leaves a count of 1 and still feeds down = true. The floor of 0 absorbs a key-up
    // that arrives after Release has already cleared the count.
    count = down ? count + 1 : std::max(0, count - 1);
    Feed({.kind = InputEvent::Kind::Key, .key = key, .down = count > 0});
    DirectionKeys before = directions_;
    auto held = [this](KeyCode a, KeyCode b) { return held_[a] > 0 || held_[b] > 0; };
    directions_.left = held(KeyCode::A, KeyCode::Left);
    directions_.right = held(KeyCode::D, KeyCode::Right);
    directions_.up = held(KeyCode::W, KeyCode::Up);
    directions_.down = held(KeyCode::S, KeyCode::Down);
    // An axis is written only when the keys change its value, so other keys leave a stick's value
    // alone. Holding D gives 1, adding A writes 0, and letting A go writes 1 again.
    if (directions_.horizontal() != before.horizontal()) Axis("Horizontal", directions_.horizontal());
    if (directions_.vertical() != before.vertical()) Axis("Vertical", directions_.vertical());
}

void InputDevices::Feed(const InputEvent& event) {
    ApplyDeviceEvent(event);
    if (fed) fed(event);
}

void InputDevices::Axis(const char* name, float value) {
    Feed({.kind = InputEvent::Kind::Axis, .name = name, .value = value});
}

void InputDevices::Pointer(float pixelX, float pixelY) {
    pointerX_ = pixelX;
    // Window rows count from the top, the model's from the bottom: row 100 of 720 becomes 620.
    pointerY_ = static_cast<float>(window_.drawableHeight()) - pixelY;
    Feed({.kind = InputEvent::Kind::Pointer, .x = pointerX_, .y = pointerY_});
}

void InputDevices::Button(bool down) {
    Feed({.kind = InputEvent::Kind::Pointer, .down = down, .hasButton = true, .x = pointerX_, .y = pointerY_});
}

void InputDevices::Finger(long long sdlFinger, float x, float y, bool down) {
    auto it = fingers_.find(sdlFinger);
    if (it == fingers_.end()) {
        // Lifting a finger that is not in the table, such as one Release has already ended, writes
        // nothing. A movement of such a finger starts a new touch.
        if (!down) return;
        // Takes the lowest number not in use: with 0 and 1 down and 0 lifted, the next finger
        // becomes 0 while the other stays 1.
        int n = 0;
        while (std::any_of(fingers_.begin(), fingers_.end(), [n](const auto& f) { return f.second.number == n; })) ++n;
        it = fingers_.emplace(sdlFinger, HeldFinger{n, x, y}).first;
    }
    it->second.x = x;
    it->second.y = y;
    // SDL gives a finger's place as a fraction of the window, from its top.
    const float pixelY = static_cast<float>(window_.drawableHeight()) * (1 - y);
    Feed({.kind = InputEvent::Kind::Touch, .down = down, .finger = it->second.number,
          .x = x * static_cast<float>(window_.drawableWidth()), .y = pixelY});
    // Erased only after the event is fed, because the event needs the finger's number.
    if (!down) fingers_.erase(it);
}

void InputDevices::Stick(int axis, int value) {
    // SDL's range reaches -32768, which would give slightly less than -1 without the clamp.
    float v = std::clamp(value / 32767.0f, -1.0f, 1.0f);
    if (std::abs(v) < kStickDeadZone) v = 0;
    // Writing only on change keeps a resting stick, whose small readings all become 0, from
    // overwriting axes set by the keys.
    if (axis == SDL_CONTROLLER_AXIS_LEFTX && v != stickX_) {
        stickX_ = v;
        Axis("Horizontal", v);
    } else if (axis == SDL_CONTROLLER_AXIS_LEFTY && -v != stickY_) {
        stickY_ = -v;  // the stick's y grows downwards
        Axis("Vertical", stickY_);
    } else if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        const bool left = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT;
        bool& pulled = left ? leftTrigger_ : rightTrigger_;
        // Only crossing the threshold counts as a press or release, so the many readings of one
        // pull add a single holder in Key.
        if ((v >= kTriggerPress) != pulled) {
            pulled = !pulled;
            Key(left ? KeyCode::PadLeftTrigger : KeyCode::PadRightTrigger, pulled);
        }
    }
}

void InputDevices::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Repeats are dropped because each would raise the held count, and the single key-up
            // could not bring it back to 0.
            if (!e.key.repeat) Key(FromScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION:
            // Mouse events that SDL makes up from touches are skipped, since the finger events
            // already report them.
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                Pointer(e.motion.x * window_.pixelsPerPointX(), e.motion.y * window_.pixelsPerPointY());
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            // The position goes first because Button reports the last one stored.
            Pointer(e.button.x * window_.pixelsPerPointX(), e.button.y * window_.pixelsPerPointY());
            Button(e.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            Finger(static_cast<long long>(e.tfinger.fingerId), e.tfinger.x, e.tfinger.y, e.type != SDL_FINGERUP);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index, but on removal it is an instance id, so controllers
            // are stored under the instance id.
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
                controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
                SDL_GameControllerClose(it->second);
                controllers_.erase(it);
                // Recentres the axes and lets go of pulled triggers; Stick writes nothing for
                // those already at rest.
                Stick(SDL_CONTROLLER_AXIS_LEFTX, 0);
                Stick(SDL_CONTROLLER_AXIS_LEFTY, 0);
                Stick(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
                Stick(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
            }
            break;
        case SDL_CONTROLLERAXISMOTION: Stick(e.caxis.axis, e.caxis.value); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            Key(FromControllerButton(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        default: break;
    }
}

void InputDevices::Release() {
    for (auto& [key, count] : held_)
        if (count > 0) {
            // One release must be enough even when several devices hold the key.
            count = 1;
            Key(key, false);
        }
    // Each call erases its finger, which ends the loop; the touch ends at its last known place.
    while (!fingers_.empty()) {
        const auto& [id, f] = *fingers_.begin();
        Finger(id, f.x, f.y, false);
    }
    if (engine::Input::GetMouseButton(0)) Button(false);
    Stick(SDL_CONTROLLER_AXIS_LEFTX, 0);
    Stick(SDL_CONTROLLER_AXIS_LEFTY, 0);
    // The loop over held keys has already released the trigger keys, so only the flags are reset
    // here; a trigger still pulled presses again at its next reading.
    leftTrigger_ = rightTrigger_ = false;
}

}  // namespace Halvex::App

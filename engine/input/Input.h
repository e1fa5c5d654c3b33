#pragma once
// The input model the game reads: named virtual axes (-1..1), keys (held, pressed this frame,
// released this frame), the pointer (screen pixels, origin bottom-left; primary button held,
// pressed and released this frame) and the fingers on a touch screen, each with its own id and
// position. The first finger down while none is also drives the pointer and its button, so code
// that knows only the pointer works by touch. Devices and scripted input write into it between frames;
// the world samples it at the start of each update phase (its InputService, which a write
// creates), so "this frame" edges last exactly one frame.
#include <string>

#include "engine/core/Service.h"
#include "engine/math/Vector.h"

namespace engine {

// The keyboard keys a player may bind, then a game controller's buttons (named for their place
// on the pad). New codes go at the end, before Count.
enum class KeyCode {
    None,
    Space,
    R,
    P,
    Escape,
    Return,
    W,
    A,
    S,
    D,
    Up,
    Down,
    Left,
    Right,
    F1,
    LeftShift,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    B,
    C,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    Q,
    T,
    U,
    V,
    X,
    Y,
    Z,
    Tab,
    Backspace,
    LeftControl,
    LeftAlt,
    RightShift,
    RightControl,
    PadA,
    PadB,
    PadX,
    PadY,
    PadLeftShoulder,
    PadRightShoulder,
    PadLeftTrigger,
    PadRightTrigger,
    PadStart,
    PadBack,
    Count
};

// A finger as one frame sees it. A finger that touched and lifted between two samples (a quick
// tap) is Began on one frame and Ended on the next, so no tap is lost.
struct Touch {
    enum class Phase { Began, Moved, Stationary, Ended };
    int fingerId = 0;
    Vector2 position;  // screen pixels, origin bottom-left
    Phase phase = Phase::Began;
};

// Key name as used in input files ("Space", "R", ...); None when unknown.
KeyCode KeyCodeFromName(const std::string& name);
const char* KeyCodeName(KeyCode k);

namespace Input {

float GetAxis(const std::string& name);
float GetAxisRaw(const std::string& name);
bool GetKey(KeyCode k);
bool GetKeyDown(KeyCode k);
bool GetKeyUp(KeyCode k);
Vector3 mousePosition();
// Button 0 is the primary (mouse left / touch).
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
// The fingers of this frame, in the order they touched; the ones lifted since the last frame are
// among them once, Ended.
int touchCount();
Touch GetTouch(int index);
// Whether the pointer of this frame is the first finger rather than a mouse.
bool pointerIsTouch();

// Writers (devices, the on-screen joystick, scripted input). Values take effect when sampled.
void SetAxis(const std::string& name, float value);
void SetKey(KeyCode k, bool down);
void SetPointer(Vector2 position);
void SetPointerButton(bool down);
// A finger touching (down) or lifted at `position`; any int names a finger while it is down.
void SetTouch(int fingerId, Vector2 position, bool down);
// Clears every axis, key and button (a new world, or a window losing focus).
void Reset();
// Moves written state into the frame's state; called by InputService once per frame.
void Sample();

}  // namespace Input

// Samples the input model at the start of every update phase of the world it belongs to.
class InputService : public Service {
public:
    static constexpr ServiceOrder kOrder = ServiceOrder::Input;
    explicit InputService(World&) {}
    void PreUpdate() override { Input::Sample(); }
    bool runsWhilePaused() const override { return true; }
};

}  // namespace engine

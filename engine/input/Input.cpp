/*
 * Holds one input state with two sides: what devices have written since the last sample, and the
 * frame that game queries read. Writers first make sure the current world has its input service,
 * then change only the written side. `Sample()` carries that side over and keeps the previous
 * frame's keys and button, so pressed and released edges are differences between two samples.
 * Touch phases come from matching written fingers against the previous frame's touches. A finger
 * may also drive the pointer, through the same button path as a mouse.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/World.h"

namespace engine {
namespace {

// Indexed by the numeric value of `KeyCode`, so the order must follow the enum: `KeyCode::Up` is
// 10 and entry 10 is "UpArrow".
constexpr const char* kKeyNames[] = {"None",
                                     "Space",
                                     "R",
                                     "P",
                                     "Escape",
                                     "Return",
                                     "W",
                                     "A",
                                     "S",
                                     "D",
                                     "UpArrow",
                                     "DownArrow",
                                     "LeftArrow",
                                     "RightArrow",
                                     "F1",
                                     "LeftShift",
                                     "0",
                                     "1",
                                     "2",
                                     "3",
                                     "4",
                                     "5",
                                     "6",
                                     "7",
                                     "8",
                                     "9",
                                     "B",
                                     "C",
                                     "E",
                                     "F",
                                     "G",
                                     "H",
                                     "I",
                                     "J",
                                     "K",
                                     "L",
                                     "M",
                                     "N",
                                     "O",
                                     "Q",
                                     "T",
                                     "U",
                                     "V",
                                     "X",
                                     "Y",
                                     "Z",
                                     "Tab",
                                     "Backspace",
                                     "LeftControl",
                                     "LeftAlt",
                                     "RightShift",
                                     "RightControl",
                                     "PadA",
                                     "PadB",
                                     "PadX",
                                     "PadY",
                                     "PadLeftShoulder",
                                     "PadRightShoulder",
                                     "PadLeftTrigger",
                                     "PadRightTrigger",
                                     "PadStart",
                                     "PadBack"};
// Catches a code added without a name, or the reverse. Two names swapped would still pass, as only
// the length is compared.
static_assert(std::size(kKeyNames) == static_cast<size_t>(KeyCode::Count));

// A key or button pressed since the last sample counts as down for the next sampled frame even
// when it was released again before it (a quick tap at a low frame rate), so no press is lost.
// A finger as written: `touched` says it went down since the last sample.
struct Finger {
    int id = 0;
    Vector2 position;
    bool down = false, touched = false;
};

// The `pending` fields hold the latest written level, the `pressed` ones latch a press until the
// next sample, the `prev` ones hold the frame before, and the plain ones are the current frame.
struct State {
    std::map<std::string, float> pendingAxes, axes;
    std::array<bool, static_cast<size_t>(KeyCode::Count)> pendingKeys{}, pressedKeys{}, keys{}, prevKeys{};
    Vector2 pendingPointer, pointer;
    bool pendingButton = false, pressedButton = false, button = false, prevButton = false;
    std::vector<Finger> fingers;  // in the order they touched
    std::vector<Touch> touches;
    std::optional<int> pointerFinger;  // the finger that drives the pointer while it is down
    bool pendingPointerTouch = false, pointerTouch = false;
};

// A function-local static is built on first use, so a caller need not care about initialisation
// order. The state is shared by all worlds.
State& state() {
    static State s;
    return s;
}

// What is written is for the current world to sample: it gets its input service now.
State& written() {
    if (World* w = World::current()) w->GetService<InputService>();
    return state();
}

size_t Index(KeyCode k) { return static_cast<size_t>(k); }

}  // namespace

// Matching is exact and case-sensitive. The scan starts at 1, so "None" falls through to the
// aliases and gives `None` like an unknown name.
KeyCode KeyCodeFromName(const std::string& name) {
    for (size_t i = 1; i < std::size(kKeyNames); ++i)
        if (name == kKeyNames[i]) return static_cast<KeyCode>(i);
    // Short forms used by input files.
    static const std::map<std::string, KeyCode> aliases{{"Up", KeyCode::Up},        {"Down", KeyCode::Down},
                                                        {"Left", KeyCode::Left},    {"Right", KeyCode::Right},
                                                        {"Enter", KeyCode::Return}, {"Esc", KeyCode::Escape}};
    auto it = aliases.find(name);
    return it == aliases.end() ? KeyCode::None : it->second;
}

const char* KeyCodeName(KeyCode k) { return kKeyNames[Index(k)]; }

namespace Input {

// Looks up with `find` because `operator[]` would insert an entry for each unknown name asked
// about. An axis nobody has written reads 0.
float GetAxis(const std::string& name) {
    auto& a = state().axes;
    auto it = a.find(name);
    return it == a.end() ? 0.0f : it->second;
}
float GetAxisRaw(const std::string& name) { return GetAxis(name); }
bool GetKey(KeyCode k) { return state().keys[Index(k)]; }
// True only in the frame where the key went from up to down; holding it makes both arrays true
// from the next sample on.
bool GetKeyDown(KeyCode k) { return state().keys[Index(k)] && !state().prevKeys[Index(k)]; }
bool GetKeyUp(KeyCode k) { return !state().keys[Index(k)] && state().prevKeys[Index(k)]; }
Vector3 mousePosition() { return {state().pointer.x, state().pointer.y, 0}; }
bool GetMouseButton(int b) { return b == 0 && state().button; }
bool GetMouseButtonDown(int b) { return b == 0 && state().button && !state().prevButton; }
bool GetMouseButtonUp(int b) { return b == 0 && !state().button && state().prevButton; }
int touchCount() { return static_cast<int>(state().touches.size()); }
// `at` throws `std::out_of_range` for a bad index; a negative one becomes a huge `size_t` and
// throws too.
Touch GetTouch(int index) { return state().touches.at(static_cast<size_t>(index)); }
bool pointerIsTouch() { return state().pointerTouch; }

// A value of 1.5 is stored as 1. It stays in force over later samples until written again or
// reset.
void SetAxis(const std::string& name, float value) { written().pendingAxes[name] = std::clamp(value, -1.0f, 1.0f); }
void SetKey(KeyCode k, bool down) {
    State& s = written();
    s.pendingKeys[Index(k)] = down;
    // A release leaves this latch set. Down then up between two samples thus gives a key held for
    // one frame, and `GetKeyUp` on the next.
    if (down) s.pressedKeys[Index(k)] = true;
}
namespace {
void WritePointerButton(State& s, bool down) {
    s.pendingButton = down;
    if (down) s.pressedButton = true;
}
}  // namespace

void SetPointer(Vector2 p) {
    State& s = written();
    s.pendingPointer = p;
    s.pendingPointerTouch = false;
}
void SetPointerButton(bool down) {
    State& s = written();
    WritePointerButton(s, down);
    s.pendingPointerTouch = false;
}

void SetTouch(int fingerId, Vector2 position, bool down) {
    State& s = written();
    auto f = std::find_if(s.fingers.begin(), s.fingers.end(), [&](const Finger& g) { return g.id == fingerId; });
    if (f == s.fingers.end()) {
        if (!down) return;  // a finger never seen down
        // Appending keeps the touch order. The new entry starts with `down` false, so the test
        // below sees a fresh press.
        f = s.fingers.insert(s.fingers.end(), Finger{.id = fingerId, .position = position});
    }
    f->position = position;
    // Repeated writes with `down` true are moves and must not count as new touches.
    if (down && !f->down) f->touched = true;
    f->down = down;
    if (down && !s.pointerFinger) s.pointerFinger = fingerId;
    if (s.pointerFinger != fingerId) return;
    s.pendingPointer = position;
    s.pendingPointerTouch = true;
    WritePointerButton(s, down);
    // Let go only after the release has been written to the button; returning earlier would leave
    // the button held.
    if (!down) s.pointerFinger.reset();
}

// The previous-frame values go too, so a key held before a reset reports no release. Goes through
// `state()`, so it creates no service.
void Reset() { state() = State{}; }

// Must run once per frame: a second call would copy the current keys over the previous ones and
// wipe out the edges.
void Sample() {
    State& s = state();
    s.prevKeys = s.keys;
    for (size_t i = 0; i < s.keys.size(); ++i) s.keys[i] = s.pendingKeys[i] || s.pressedKeys[i];
    s.pressedKeys = {};
    s.prevButton = s.button;
    s.button = s.pendingButton || s.pressedButton;
    s.pressedButton = false;
    s.pointer = s.pendingPointer;
    s.pointerTouch = s.pendingPointerTouch;
    // Copied, not moved, so an axis written once keeps its value in later frames.
    s.axes = s.pendingAxes;

    std::vector<Touch> touches;
    std::vector<Finger> kept;
    for (Finger& f : s.fingers) {
        // `s.touches` is still the previous frame here. Ended touches are skipped, so an id used
        // again straight after a lift starts a new touch.
        auto was = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) {
            return t.fingerId == f.id && t.phase != Touch::Phase::Ended;
        });
        const bool seen = was != s.touches.end();
        // A finger 3 that taps between samples has `down` false and `touched` true: it is Began
        // and kept. On the next sample both are false but it was seen, so it is Ended and dropped.
        if (f.down || f.touched) {
            Touch::Phase phase = !seen                        ? Touch::Phase::Began
                                 : was->position == f.position ? Touch::Phase::Stationary
                                                               : Touch::Phase::Moved;
            touches.push_back({f.id, f.position, phase});
            f.touched = false;
            kept.push_back(f);  // lifted already: Ended on the next sample
        } else if (seen) {
            touches.push_back({f.id, f.position, Touch::Phase::Ended});
        }
    }
    // Replaced only after the loop, which reads both old lists.
    s.fingers = std::move(kept);
    s.touches = std::move(touches);
}

}  // namespace Input
}  // namespace engine

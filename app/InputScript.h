#pragma once
// Timed input from a JSON file, applied frame by frame:
//   [{"frame": 10, "axis": "Horizontal", "value": 1.0},
//    {"frame": 12, "key": "Space", "down": true},
//    {"frame": 20, "pointer": [640, 360], "button": true},
//    {"frame": 21, "touch": 2, "at": [200, 150], "down": true},
//    {"frame": 25, "click": "Canvas/GameUI/AttackButton"},
//    {"frame": 30, "call": "Hero", "method": "UseSpellInput", "arg": 1}]
// A touch entry moves finger N (any whole number naming it while it is down) to `at` in pixels,
// touching ("down": true) or lifted ("down": false); the first finger down also drives the pointer.
// Frames are numbered as the world counts them: the first frame is 1. Device-like entries (axis,
// key, pointer) are written before the frame runs and sampled at its update phase; clicks and
// calls run in that phase, after sampling, in file order.
// A recording adds, as its first entry, a header that describes the run it came from:
//   {"recording": {"seed": 7, "clock": "2026-03-01T10:00:00", "scene": "TrainingGround",
//                  "screen": [1280, 720], "frames": 600}}
// and, for a run in real time, each frame's length: {"frame": 5, "dt": 0.0171}. A resized
// window is {"frame": 90, "screen": [1920, 1080]}.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Arg.h"
#include "engine/input/Input.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace Halvex::App {

struct InputEvent {
    enum class Kind { Axis, Key, Pointer, Touch, Click, Call, Screen } kind = Kind::Axis;
    std::string name{};  // axis name, click path, call path
    float value = 0;
    engine::KeyCode key = engine::KeyCode::None;
    bool down = false;
    bool hasButton = false;
    int finger = 0;
    float x = 0, y = 0;  // pointer position, or the screen's width and height
    std::string method{};
    engine::Arg arg{};
};

// What a recording says of the run it came from. Flags given on the command line win over it.
struct RunHeader {
    std::optional<unsigned> seed;
    std::string clock;                      // --clock form; empty when not recorded
    std::string scene;                      // the --scene of the run; empty for none
    int screenWidth = 0, screenHeight = 0;  // 0 when not recorded
    long long frames = -1;                  // frames the run lasted; -1 when not recorded
};

// Writes a device-like entry (axis, key, pointer, touch, screen) into the input model.
void ApplyDeviceEvent(const InputEvent& event);

class InputScript {
public:
    // An input file or recording is read whole; past this it is refused (an hour's recording in
    // real time is a few MiB).
    static constexpr std::size_t kMaxFileBytes = 32u << 20;
    // Throws std::runtime_error naming the file and the entry on bad input.
    static InputScript Load(const std::string& path);
    // The text of a recording: the header, then the entries and frame lengths in frame order.
    static std::string Format(const RunHeader& header, const std::vector<std::pair<long long, InputEvent>>& events,
                              const std::map<long long, double>& frameSeconds);
    // Clicks a widget; returns false when it cannot be clicked. Set by the UI layer.
    std::function<bool(engine::GameObject* widget)> click;
    // Told of every entry as it is applied (what a recording of this run must hold).
    std::function<void(long long frame, const InputEvent&)> applied;
    void Apply(long long frame, engine::World& world) const;
    long long lastFrame() const { return events_.empty() ? -1 : events_.rbegin()->first; }
    const std::optional<RunHeader>& header() const { return header_; }
    // The recorded length of `frame` in seconds, for a run recorded in real time.
    std::optional<double> FrameSeconds(long long frame) const;
    bool realTime() const { return !frameSeconds_.empty(); }

private:
    std::map<long long, std::vector<InputEvent>> events_;
    std::map<long long, double> frameSeconds_;
    std::optional<RunHeader> header_;
};

}  // namespace Halvex::App

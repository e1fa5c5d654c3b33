#pragma once
// Timed input from a JSON file, applied frame by frame:
//   [{"frame": 10, "axis": "Horizontal", "value": 1.0},
//    {"frame": 12, "key": "Space", "down": true},
//    {"frame": 20, "pointer": [640, 360], "button": true},
//    {"frame": 25, "click": "Canvas/GameUI/AttackButton"},
//    {"frame": 30, "call": "Hero", "method": "UseSpellInput", "arg": 1}]
// Frames are numbered as the world counts them: the first frame is 1. Device-like entries (axis,
// key, pointer) are written before the frame runs and sampled at its update phase; clicks and
// calls run in that phase, after sampling, in file order.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Arg.h"
#include "engine/input/Input.h"

namespace engine {
class World;
class GameObject;
}

namespace halvex::app {

struct InputEvent {
    enum class Kind { Axis, Key, Pointer, Click, Call } kind;
    std::string name;  // axis name, click path, call path
    float value = 0;
    engine::KeyCode key = engine::KeyCode::None;
    bool down = false;
    bool hasButton = false;
    float x = 0, y = 0;
    std::string method;
    engine::Arg arg;
};

class InputScript {
public:
    // Throws std::runtime_error naming the file and the entry on bad input.
    static InputScript Load(const std::string& path);
    // Clicks a widget; returns false when it cannot be clicked. Set by the UI layer.
    std::function<bool(engine::GameObject* widget)> click;
    void Apply(long long frame, engine::World& world) const;
    long long lastFrame() const { return events_.empty() ? -1 : events_.rbegin()->first; }

private:
    std::map<long long, std::vector<InputEvent>> events_;
};

}  // namespace halvex::app

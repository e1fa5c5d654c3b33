#pragma once
// An animator controller: typed parameters and the states they select, each with one clip
// (events and transform tracks). Immutable once loaded; shared by every Animator that uses it.
//
// File format. Controllers live in <content>/animators/<Name>.json and are referenced as
// "controller/<Name>". Comments are allowed. Every key is checked: an unknown key, a wrong type,
// a value out of range or a name that does not resolve is an error naming the file and the JSON
// path, e.g. `animators/Hero.json: states[1].clip.events[0].time: 1.5 is past the clip's length 1`.
//
//   {
//     "parameters": [                                   // optional
//       {"name": "State", "type": "int", "default": 0}, // type: "int" | "float" | "bool"
//       {"name": "Blend", "type": "float"}              // default: 0, 0.0 or false
//     ],
//     "states": [                                       // at least one
//       {"name": "Attack",
//        "conditions": {"State": 2, "Speed": {">": 0.1, "<=": 4}},
//        "clip": {"length": 0.8, "loop": false, "speed": 1,
//                 "events": [{"time": 0.4, "function": "ExitDamageEvent", "int": 3}],
//                 "tracks": [{"path": "Body/Sword", "property": "localEulerAngles",
//                             "keys": [[0, 0, 0, 0], [0.4, 90, 0, 0]]}]}},
//       {"name": "Idle", "clip": {"length": 1, "loop": true}}
//     ]
//   }
//
// Conditions: every entry must hold. A plain value compares for equality and is allowed for int
// (an integer) and bool parameters; an object of comparisons ("==", "!=", "<", "<=", ">", ">=")
// is allowed for int and float parameters.
// Selection: the first state, in file order, whose conditions all hold; when none holds, the
// default state: the one state without conditions (exactly one is required; it may be written
// anywhere, it is always tried last).
// Clip: `length` in seconds (>= 0, required); `loop` (false); `speed` (>= 0, default 1);
// `drivenBy` names a float parameter whose value is the clip's normalized time (clamped to
// [0, 1], or wrapped into [0, 1) when looping) instead of playback time; `speed` is then unused.
// A clip of length 0 is a still pose: it never loops, its events (all at 0) fire on entry.
// Events: `time` in [0, length] seconds, `function` the name of a registered method, and at most
// one argument: "int", "float", "string" or "bool".
// Tracks: `path` of a descendant of the animator's object ("A/B"; "" is the object itself);
// `property` "localPosition", "localEulerAngles" (degrees) or "localScale" with three values per
// key, or "active" with one (non-zero is active); `keys` are [time, values...] in non-decreasing
// time. Values interpolate linearly between keys ("active" steps at each key) and hold before
// the first and after the last key.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Arg.h"
#include "engine/core/Asset.h"

namespace engine {

class AnimatorController final : public Asset {
public:
    static constexpr const char* kAssetKind = "controller";
    // Clip times within this many seconds count as equal (as for coroutine waits), so that an
    // event, a key and a wait of the same length land on the same frame.
    static constexpr double kTimeTolerance = 1e-6;

    enum class ParamType { Int, Float, Bool };
    struct Parameter {
        std::string name;
        ParamType type = ParamType::Int;
        // Values of every type are held as doubles (exact for int, float and bool).
        double defaultValue = 0;
    };

    enum class Compare { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };
    struct Condition {
        int parameter = 0;  // index into parameters()
        Compare op = Compare::Equal;
        double value = 0;
        bool Holds(double v) const;
    };

    struct Event {
        double time = 0;  // seconds into the clip
        std::string function;
        Arg argument;  // std::monostate when the event has none
    };

    enum class Property { LocalPosition, LocalEulerAngles, LocalScale, Active };
    struct Track {
        std::string path;
        Property property = Property::LocalPosition;
        int width = 3;              // values per key: 3, or 1 for Active
        std::vector<double> times;  // non-decreasing
        std::vector<float> values;  // width values per key
        // The property's value at `time` into `out` (width floats).
        void Sample(double time, float* out) const;
    };

    struct Clip {
        double length = 0;  // seconds
        bool loop = false;  // never set for a clip of length 0
        double speed = 1;
        int drivenBy = -1;          // index of a float parameter, or -1 for time-driven playback
        std::vector<Event> events;  // sorted by time (file order among equal times)
        std::vector<Track> tracks;
    };

    struct State {
        std::string name;
        std::vector<Condition> conditions;  // empty for the default state
        Clip clip;
    };

    // Parses controller JSON; throws std::runtime_error("<file>: <json path>: <reason>").
    // `file` only labels messages.
    static std::shared_ptr<AnimatorController> Parse(const std::string& json, const std::string& file);
    // Reads and parses a file; throws std::runtime_error naming the file when it cannot be read.
    static std::shared_ptr<AnimatorController> LoadFile(const std::string& path);

    const std::vector<Parameter>& parameters() const { return parameters_; }
    const std::vector<State>& states() const { return states_; }
    int defaultState() const { return defaultState_; }
    // Index of the named parameter, or -1.
    int FindParameter(const std::string& name) const;
    // The state selected by parameter values (one per parameter, in parameters() order).
    int Select(const std::vector<double>& values) const;

private:
    friend class ControllerParser;
    std::vector<Parameter> parameters_;
    std::unordered_map<std::string, int> parameterIndex_;
    std::vector<State> states_;
    int defaultState_ = 0;
};

}  // namespace engine

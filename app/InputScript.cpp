/*
 * Turns a JSON input file into events filed by frame, plays them into the engine, and writes the
 * same format back out. Load throws on the first entry it refuses, so Apply works from events that
 * have passed its checks. Apply is called with a frame number before that frame steps: device
 * entries go straight into the input model, while clicks and calls are queued on the world and
 * look up their object when the action runs. Format is the counterpart of Load, so a key added to
 * one has to be added to the other.
 */
#include "app/InputScript.h"

#include <cerrno>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/JsonText.h"
#include "engine/core/World.h"
#include "engine/media/Screen.h"
#include "engine/platform/Storage.h"

namespace Halvex::App {
namespace {

using Json = nlohmann::json;
using engine::Debug::LogError;

// The persistent scene is searched first, so its object wins when both scenes have one at this
// path. GameObject::Find is tried last, and its result is returned as it is: callers must handle
// null.
engine::GameObject* Resolve(engine::World& world, const std::string& path) {
    for (engine::Scene* s : {world.persistentScene(), world.activeScene()})
        if (s)
            if (engine::GameObject* g = world.FindByPath(*s, path)) return g;
    return engine::GameObject::Find(path);
}

// A number that fits a float (a double past its range would not convert).
bool IsFloat(const Json& j) { return j.is_number() && std::abs(j.get<double>()) <= std::numeric_limits<float>::max(); }

// The JSON type picks the alternative stored in Arg. Integers are tested before IsFloat because
// is_number holds for them too: 1 stays an int, 1.0 becomes a float. A number past the float
// range, such as 1e39, matches no test and reaches the throw, as an array does.
engine::Arg ArgFrom(const Json& j, const std::string& where) {
    if (j.is_null()) return std::monostate{};
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number_integer()) return static_cast<int>(j.get<long long>());
    if (IsFloat(j)) return j.get<float>();
    if (j.is_string()) return j.get<std::string>();
    throw std::runtime_error(where + ": 'arg' must be a number, boolean or string");
}

// An absent key leaves its field at the RunHeader default that means "not recorded"; a key that is
// present but malformed throws instead of being skipped.
RunHeader HeaderFrom(const Json& h, const std::string& where) {
    if (!h.is_object()) throw std::runtime_error(where + ": 'recording' must be an object");
    RunHeader header;
    if (h.contains("seed")) {
        const Json& v = h["seed"];
        // is_number_unsigned turns away -1 and also 7.0, so the range test sees a whole number.
        // 4294967295 passes and 4294967296 does not, which keeps the cast below from dropping high
        // bits.
        if (!v.is_number_unsigned() || v.get<unsigned long long>() > 0xffffffffULL)
            throw std::runtime_error(where + ": 'seed' must be a whole number from 0 to 4294967295");
        header.seed = static_cast<unsigned>(v.get<unsigned long long>());
    }
    // The pointers lead into the local header, so one loop gives both strings the same check and
    // message.
    for (auto [key, out] : {std::pair{"clock", &header.clock}, std::pair{"scene", &header.scene}})
        if (h.contains(key)) {
            if (!h[key].is_string()) throw std::runtime_error(where + ": '" + key + "' must be a string");
            *out = h[key];
        }
    if (h.contains("screen")) {
        const Json& v = h["screen"];
        // The array and size tests must come before the indexing, and the type tests before get.
        // Zero is refused because a width of 0 stands for "not recorded" in RunHeader.
        if (!v.is_array() || v.size() != 2 || !v[0].is_number_unsigned() || !v[1].is_number_unsigned() ||
            v[0].get<long long>() < 1 || v[1].get<long long>() < 1 || v[0].get<long long>() > 16384 ||
            v[1].get<long long>() > 16384)
            throw std::runtime_error(where + ": 'screen' must be [width, height] in pixels");
        header.screenWidth = v[0];
        header.screenHeight = v[1];
    }
    if (h.contains("frames")) {
        const Json& v = h["frames"];
        // Compared as unsigned before converting: 18446744073709551615 would otherwise wrap to -1,
        // which RunHeader reads as "not recorded".
        if (!v.is_number_unsigned() || v.get<unsigned long long>() > std::numeric_limits<long long>::max())
            throw std::runtime_error(where + ": 'frames' must be a whole number from 0 to " +
                                     std::to_string(std::numeric_limits<long long>::max()));
        header.frames = v.get<long long>();
    }
    return header;
}

// Written entries keep their keys in the order people write them ("frame" first).
using OrderedJson = nlohmann::ordered_json;

// Has to mirror ArgFrom so that a replayed call gets the same argument type. The float 1 is dumped
// as 1.0, not 1, and so loads as a float again; 0.1f widens to a double that narrows back to the
// same float.
OrderedJson ArgJson(const engine::Arg& arg) {
    if (const int* i = std::get_if<int>(&arg)) return *i;
    if (const float* f = std::get_if<float>(&arg)) return *f;
    if (const bool* b = std::get_if<bool>(&arg)) return *b;
    if (const std::string* t = std::get_if<std::string>(&arg)) return *t;
    return nullptr;  // object arguments never come from input files
}

// Each case writes the keys that Load demands for that kind; leaving one out would make the
// recording fail to load.
OrderedJson EventJson(long long frame, const InputEvent& ev) {
    OrderedJson e = {{"frame", frame}};
    switch (ev.kind) {
        case InputEvent::Kind::Axis:
            e["axis"] = ev.name;
            e["value"] = ev.value;
            break;
        case InputEvent::Kind::Key:
            e["key"] = engine::KeyCodeName(ev.key);
            e["down"] = ev.down;
            break;
        case InputEvent::Kind::Pointer:
            e["pointer"] = {ev.x, ev.y};
            // Left out for a plain move, so that a replay does not take it for a button release.
            if (ev.hasButton) e["button"] = ev.down;
            break;
        case InputEvent::Kind::Touch:
            e["touch"] = ev.finger;
            e["at"] = {ev.x, ev.y};
            e["down"] = ev.down;
            break;
        case InputEvent::Kind::Click: e["click"] = ev.name; break;
        case InputEvent::Kind::Call:
            e["call"] = ev.name;
            e["method"] = ev.method;
            // No key is written for an empty argument; Load then leaves the event's argument at
            // its default.
            if (!std::holds_alternative<std::monostate>(ev.arg)) e["arg"] = ArgJson(ev.arg);
            break;
        // Load accepts only whole numbers here: as a float, 1280 would be dumped as 1280.0 and
        // refused. Sizes up to 16384 are exact in a float, so the cast loses nothing.
        case InputEvent::Kind::Screen: e["screen"] = {static_cast<int>(ev.x), static_cast<int>(ev.y)}; break;
    }
    return e;
}

}  // namespace

void ApplyDeviceEvent(const InputEvent& ev) {
    switch (ev.kind) {
        case InputEvent::Kind::Axis: engine::Input::SetAxis(ev.name, ev.value); break;
        case InputEvent::Kind::Key: engine::Input::SetKey(ev.key, ev.down); break;
        case InputEvent::Kind::Pointer:
            engine::Input::SetPointer({ev.x, ev.y});
            // A move without a button carries the default `down` of false. Writing that through
            // would release a button held during a drag.
            if (ev.hasButton) engine::Input::SetPointerButton(ev.down);
            break;
        case InputEvent::Kind::Touch: engine::Input::SetTouch(ev.finger, {ev.x, ev.y}, ev.down); break;
        case InputEvent::Kind::Screen: engine::Screen::SetSize(static_cast<int>(ev.x), static_cast<int>(ev.y)); break;
        // These two need a world to act on, so Apply queues them and they do nothing here.
        case InputEvent::Kind::Click:
        case InputEvent::Kind::Call: break;
    }
}

InputScript InputScript::Load(const std::string& path) {
    std::string text;
    if (engine::FileStatus read = engine::Storage::ReadFile(path, text, kMaxFileBytes); !read) {
        // Only the size limit gets its own message, with the limit shifted from bytes to MiB (32).
        // Other failures pass on the text from Storage.
        if (read.errorCode() == EFBIG)
            throw std::runtime_error(path + ": larger than " + std::to_string(kMaxFileBytes >> 20) +
                                     " MiB, more than an input file or a recording may be");
        throw std::runtime_error(read.error());
    }
    Json doc = engine::ParseJsonText<Json>(text, path);
    if (!doc.is_array()) throw std::runtime_error(path + ": expected a JSON array of input entries");
    InputScript script;
    for (size_t i = 0; i < doc.size(); ++i) {
        const Json& e = doc[i];
        std::string where = path + ": entry " + std::to_string(i);
        // The `ok` argument is evaluated before this lambda runs, so its own contains test cannot
        // protect that expression. Callers must test contains first for a key not yet known to
        // exist, because operator[] on a const object has undefined behaviour for a missing key.
        auto need = [&](const char* key, bool ok, const char* what) {
            if (!e.contains(key) || !ok) throw std::runtime_error(where + ": '" + key + "' must be " + what);
        };
        if (!e.is_object()) throw std::runtime_error(where + ": expected an object");
        if (e.contains("recording")) {
            // The header carries no frame number, so it is handled before the frame check below
            // and then skipped.
            if (i != 0) throw std::runtime_error(where + ": a 'recording' header must be the first entry");
            script.header_ = HeaderFrom(e["recording"], where);
            continue;
        }
        // Frame 0 is valid: Session applies its entries before the first step.
        need("frame", e.contains("frame") && e["frame"].is_number_integer() && e["frame"].get<long long>() >= 0,
             "a frame number");
        const long long frame = e["frame"].get<long long>();
        InputEvent ev{};
        // A length goes into its own map and not into events_, so it does not count towards
        // lastFrame. Zero and negative lengths are refused, and a second length for the same frame
        // replaces the first.
        if (e.contains("dt")) {
            need("dt", e["dt"].is_number() && e["dt"].get<double>() > 0 && e["dt"].get<double>() <= 1,
                 "a frame length in seconds (at most 1)");
            script.frameSeconds_[frame] = e["dt"].get<double>();
            continue;
        }
        // The first key that matches decides the kind: an entry with both "key" and "click" is
        // read as a key, and its click is ignored.
        if (e.contains("axis")) {
            need("axis", e["axis"].is_string(), "an axis name");
            need("value", e.contains("value") && IsFloat(e["value"]), "a number");
            ev.kind = InputEvent::Kind::Axis;
            ev.name = e["axis"];
            ev.value = e["value"].get<float>();
        } else if (e.contains("key")) {
            need("key", e["key"].is_string(), "a key name");
            need("down", e.contains("down") && e["down"].is_boolean(), "true or false");
            ev.kind = InputEvent::Kind::Key;
            ev.key = engine::KeyCodeFromName(e["key"]);
            // KeyCodeFromName answers None for a name it does not know, so None is an error here
            // and not a key to press.
            if (ev.key == engine::KeyCode::None)
                throw std::runtime_error(where + ": unknown key '" + e["key"].get<std::string>() + "'");
            ev.down = e["down"];
        } else if (e.contains("pointer")) {
            const Json& p = e["pointer"];
            need("pointer", p.is_array() && p.size() == 2 && IsFloat(p[0]) && IsFloat(p[1]), "[x, y]");
            ev.kind = InputEvent::Kind::Pointer;
            ev.x = p[0].get<float>();
            ev.y = p[1].get<float>();
            if (e.contains("button")) {
                need("button", e["button"].is_boolean(), "true or false");
                ev.hasButton = true;
                ev.down = e["button"];
            }
        } else if (e.contains("touch")) {
            need("touch", e["touch"].is_number_integer() && e["touch"].get<long long>() >= 0 &&
                              e["touch"].get<long long>() <= std::numeric_limits<int>::max(),
                 "a finger number");
            // With "at" missing, p is bound to a null value that lives as long as the reference.
            // It fails is_array in the next check, which gives the normal message instead of
            // indexing a missing key.
            const Json& p = e.contains("at") ? e["at"] : Json();
            need("at", p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number(), "[x, y]");
            need("down", e.contains("down") && e["down"].is_boolean(), "true or false");
            ev.kind = InputEvent::Kind::Touch;
            ev.finger = static_cast<int>(e["touch"].get<long long>());
            ev.x = p[0].get<float>();
            ev.y = p[1].get<float>();
            ev.down = e["down"];
        } else if (e.contains("screen")) {
            const Json& p = e["screen"];
            need("screen",
                 p.is_array() && p.size() == 2 && p[0].is_number_unsigned() && p[1].is_number_unsigned() &&
                     p[0].get<long long>() >= 1 && p[1].get<long long>() >= 1 && p[0].get<long long>() <= 16384 &&
                     p[1].get<long long>() <= 16384,
                 "[width, height] in pixels");
            ev.kind = InputEvent::Kind::Screen;
            ev.x = p[0].get<float>();
            ev.y = p[1].get<float>();
        } else if (e.contains("click")) {
            need("click", e["click"].is_string(), "an object path");
            ev.kind = InputEvent::Kind::Click;
            ev.name = e["click"];
        } else if (e.contains("call")) {
            need("call", e["call"].is_string(), "an object path");
            need("method", e.contains("method") && e["method"].is_string(), "a method name");
            ev.kind = InputEvent::Kind::Call;
            ev.name = e["call"];
            ev.method = e["method"];
            if (e.contains("arg")) ev.arg = ArgFrom(e["arg"], where);
        } else {
            throw std::runtime_error(where + ": expected one of axis, key, pointer, click, call, screen, dt");
        }
        // The map orders frames whatever their order in the file, and the vector keeps file order
        // within one frame. Two entries for frame 12 are therefore applied as written.
        script.events_[frame].push_back(std::move(ev));
    }
    return script;
}

// Expects `events` in ascending frame order, as it only walks them once. Header fields still at
// their "not recorded" value are left out, which HeaderFrom reads back as the same defaults.
std::string InputScript::Format(const RunHeader& header, const std::vector<std::pair<long long, InputEvent>>& events,
                                const std::map<long long, double>& frameSeconds) {
    OrderedJson h = OrderedJson::object();
    if (header.seed) h["seed"] = *header.seed;
    if (!header.clock.empty()) h["clock"] = header.clock;
    if (!header.scene.empty()) h["scene"] = header.scene;
    if (header.screenWidth > 0) h["screen"] = {header.screenWidth, header.screenHeight};
    if (header.frames >= 0) h["frames"] = header.frames;
    // One entry a line: recordings are read and diffed by people attaching them to reports.
    std::string out = "[\n  " + OrderedJson{{"recording", h}}.dump();
    // Merges two sorted sequences. The iterator is shared by all calls of the lambda, so each
    // length is written once, ahead of the events of its frame. With events at frames 3 and 5 and
    // lengths for 1 to 6, the order is lengths 1-3, event 3, lengths 4-5, event 5, length 6.
    auto seconds = frameSeconds.begin();
    auto flushSeconds = [&](long long upTo) {
        for (; seconds != frameSeconds.end() && seconds->first <= upTo; ++seconds)
            out += ",\n  " + OrderedJson{{"frame", seconds->first}, {"dt", seconds->second}}.dump();
    };
    for (const auto& [frame, ev] : events) {
        flushSeconds(frame);
        out += ",\n  " + EventJson(frame, ev).dump();
    }
    // Writes the lengths of frames after the last event, or all of them when there were no events.
    flushSeconds(std::numeric_limits<long long>::max());
    return out + "\n]\n";
}

// No value means that the file sets no length for this frame; Session::Step then uses the length
// its caller passed.
std::optional<double> InputScript::FrameSeconds(long long frame) const {
    auto it = frameSeconds_.find(frame);
    if (it == frameSeconds_.end()) return std::nullopt;
    return it->second;
}

void InputScript::Apply(long long frame, engine::World& world) const {
    auto it = events_.find(frame);
    if (it == events_.end()) return;
    for (const InputEvent& ev : it->second) {
        // Called before the entry takes effect and whatever comes of it, so a click that later
        // finds no widget is still recorded and fails again on replay.
        if (applied) applied(frame, ev);
        switch (ev.kind) {
            case InputEvent::Kind::Click:
                // The event is copied because the action runs after this loop has moved on. The
                // path is resolved only then, so it sees the objects that exist at that moment.
                // `this` is captured to read `click`, so the script must outlive the queued
                // action.
                world.QueueAction([this, &world, ev] {
                    engine::GameObject* g = Resolve(world, ev.name);
                    if (!g)
                        LogError("input: no widget at '" + ev.name + "' to click");
                    else if (!click)
                        LogError("input: no UI to click '" + ev.name + "'");
                    else if (!click(g))
                        LogError("input: '" + ev.name + "' cannot be clicked");
                });
                break;
            case InputEvent::Kind::Call:
                world.QueueAction([&world, ev] {
                    engine::GameObject* g = Resolve(world, ev.name);
                    // A failed lookup or an unanswered message is logged and the run goes on;
                    // neither counts as a bad input file.
                    if (!g)
                        LogError("input: no object '" + ev.name + "' for " + ev.method);
                    else if (g->SendMessage(ev.method, ev.arg) == 0)
                        LogError("input: '" + ev.name + "' has no method " + ev.method + " taking that argument");
                });
                break;
            default: ApplyDeviceEvent(ev); break;
        }
    }
}

}  // namespace Halvex::App

#include "app/InputScript.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace halvex::app {
namespace {

using Json = nlohmann::json;
using engine::Debug::LogError;

engine::GameObject* Resolve(engine::World& world, const std::string& path) {
    for (engine::Scene* s : {world.persistentScene(), world.activeScene()})
        if (s)
            if (engine::GameObject* g = world.FindByPath(*s, path)) return g;
    return engine::GameObject::Find(path);
}

engine::Arg ArgFrom(const Json& j, const std::string& where) {
    if (j.is_null()) return std::monostate{};
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number_integer()) return static_cast<int>(j.get<long long>());
    if (j.is_number()) return j.get<float>();
    if (j.is_string()) return j.get<std::string>();
    throw std::runtime_error(where + ": 'arg' must be a number, boolean or string");
}

}  // namespace

InputScript InputScript::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    Json doc;
    try {
        doc = Json::parse(ss.str(), nullptr, true, true);
    } catch (const Json::parse_error& e) {
        throw std::runtime_error(path + ": invalid JSON: " + e.what());
    }
    if (!doc.is_array()) throw std::runtime_error(path + ": expected a JSON array of input entries");
    InputScript script;
    for (size_t i = 0; i < doc.size(); ++i) {
        const Json& e = doc[i];
        std::string where = path + ": entry " + std::to_string(i);
        auto need = [&](const char* key, bool ok, const char* what) {
            if (!e.contains(key) || !ok) throw std::runtime_error(where + ": '" + key + "' must be " + what);
        };
        if (!e.is_object()) throw std::runtime_error(where + ": expected an object");
        need("frame", e.contains("frame") && e["frame"].is_number_integer() && e["frame"].get<long long>() >= 0,
             "a frame number");
        InputEvent ev{};
        if (e.contains("axis")) {
            need("axis", e["axis"].is_string(), "an axis name");
            need("value", e.contains("value") && e["value"].is_number(), "a number");
            ev.kind = InputEvent::Kind::Axis;
            ev.name = e["axis"];
            ev.value = e["value"].get<float>();
        } else if (e.contains("key")) {
            need("key", e["key"].is_string(), "a key name");
            need("down", e.contains("down") && e["down"].is_boolean(), "true or false");
            ev.kind = InputEvent::Kind::Key;
            ev.key = engine::KeyCodeFromName(e["key"]);
            if (ev.key == engine::KeyCode::None)
                throw std::runtime_error(where + ": unknown key '" + e["key"].get<std::string>() + "'");
            ev.down = e["down"];
        } else if (e.contains("pointer")) {
            const Json& p = e["pointer"];
            need("pointer", p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number(), "[x, y]");
            ev.kind = InputEvent::Kind::Pointer;
            ev.x = p[0].get<float>();
            ev.y = p[1].get<float>();
            if (e.contains("button")) {
                need("button", e["button"].is_boolean(), "true or false");
                ev.hasButton = true;
                ev.down = e["button"];
            }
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
            throw std::runtime_error(where + ": expected one of axis, key, pointer, click, call");
        }
        script.events_[e["frame"].get<long long>()].push_back(std::move(ev));
    }
    return script;
}

void InputScript::Apply(long long frame, engine::World& world) const {
    auto it = events_.find(frame);
    if (it == events_.end()) return;
    for (const InputEvent& ev : it->second) {
        switch (ev.kind) {
            case InputEvent::Kind::Axis: engine::Input::SetAxis(ev.name, ev.value); break;
            case InputEvent::Kind::Key: engine::Input::SetKey(ev.key, ev.down); break;
            case InputEvent::Kind::Pointer:
                engine::Input::SetPointer({ev.x, ev.y});
                if (ev.hasButton) engine::Input::SetPointerButton(ev.down);
                break;
            case InputEvent::Kind::Click:
                world.QueueAction([this, &world, ev] {
                    engine::GameObject* g = Resolve(world, ev.name);
                    if (!g) LogError("input: no widget at '" + ev.name + "' to click");
                    else if (!click) LogError("input: no UI to click '" + ev.name + "'");
                    else if (!click(g)) LogError("input: '" + ev.name + "' cannot be clicked");
                });
                break;
            case InputEvent::Kind::Call:
                world.QueueAction([&world, ev] {
                    engine::GameObject* g = Resolve(world, ev.name);
                    if (!g) LogError("input: no object '" + ev.name + "' for " + ev.method);
                    else if (g->SendMessage(ev.method, ev.arg) == 0)
                        LogError("input: '" + ev.name + "' has no method " + ev.method + " taking that argument");
                });
                break;
        }
    }
}

}  // namespace halvex::app

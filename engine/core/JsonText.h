#pragma once
// Parsing the game's hand-written JSON (scenes, templates, controllers, assets, input files):
// comments are allowed, and a key given twice in one object is an error rather than one value
// silently winning. Header-only so every module that reads JSON uses the same rules.
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// Parses `text`; throws std::runtime_error starting with `file` ("Main.json: invalid JSON: ...",
// "Main.json: objects[0].components[1]: the key 'speed' appears twice").
template <class JsonT>
JsonT ParseJsonText(const std::string& text, const std::string& file) {
    struct Frame {
        bool object;
        std::set<std::string> keys;
        std::string key;
        size_t index = 0;
    };
    std::vector<Frame> frames;
    auto where = [&frames] {
        std::string path;
        for (const Frame& f : frames) {
            if (f.object && !f.key.empty()) {
                if (!path.empty()) path += '.';
                path += f.key;
            }
            if (!f.object) {
                path += '[';
                path += std::to_string(f.index);
                path += ']';
            }
        }
        return path;
    };
    auto elementDone = [&frames] {
        if (!frames.empty() && !frames.back().object) ++frames.back().index;
    };
    using Event = typename JsonT::parse_event_t;
    auto check = [&](int, Event event, JsonT& parsed) {
        switch (event) {
            case Event::object_start: frames.push_back({true, {}, {}, 0}); break;
            case Event::array_start: frames.push_back({false, {}, {}, 0}); break;
            case Event::key: {
                std::string key = parsed.template get<std::string>();
                if (!frames.back().keys.insert(key).second) {
                    frames.back().key.clear();
                    std::string at = where();
                    std::string message = file;
                    message += ": ";
                    if (!at.empty()) message += at + ": ";
                    message += "the key '" + key + "' appears twice";
                    throw std::runtime_error(message);
                }
                frames.back().key = key;
                break;
            }
            case Event::object_end:
            case Event::array_end:
                frames.pop_back();
                elementDone();
                break;
            case Event::value: elementDone(); break;
        }
        return true;
    };
    try {
        return JsonT::parse(text, check, true, true);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(file + ": invalid JSON: " + e.what());
    }
}

}  // namespace engine

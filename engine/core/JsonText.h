#pragma once
// Parsing the game's hand-written JSON (scenes, templates, controllers, assets, input files):
// comments are allowed, and a key given twice in one object is an error rather than one value
// silently winning. A reader may also cap how deep arrays and objects nest, for text that goes on
// to a parser of its own that recurses. Header-only so every module that reads JSON uses the same
// rules; parsing stays linear in the text.
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
namespace detail {

// Builds the document as the library's own parser does, and tracks where it is so that a
// repeated key can be named by its path ("objects[0].components[1]").
template <class JsonT>
class StrictJsonSax {
public:
    using Int = typename JsonT::number_integer_t;
    using Unsigned = typename JsonT::number_unsigned_t;
    using Float = typename JsonT::number_float_t;
    using String = typename JsonT::string_t;
    using Binary = typename JsonT::binary_t;

    StrictJsonSax(JsonT& root, const std::string& file, std::size_t maxDepth)
        : dom_(root, true), file_(file), maxDepth_(maxDepth) {}

    bool null() { return Value() && dom_.null(); }
    bool boolean(bool v) { return Value() && dom_.boolean(v); }
    bool number_integer(Int v) { return Value() && dom_.number_integer(v); }
    bool number_unsigned(Unsigned v) { return Value() && dom_.number_unsigned(v); }
    bool number_float(Float v, const String& s) { return Value() && dom_.number_float(v, s); }
    bool string(String& v) { return Value() && dom_.string(v); }
    bool binary(Binary& v) { return Value() && dom_.binary(v); }
    bool start_object(std::size_t n) {
        Enter();
        frames_.push_back({true, {}, {}, 0});
        return dom_.start_object(n);
    }
    bool key(String& k) {
        Frame& f = frames_.back();
        if (!f.keys.insert(k).second) {
            f.key.clear();
            std::string message = file_;
            message += ": ";
            std::string at = Where();
            if (!at.empty()) message += at + ": ";
            message += "the key '" + k + "' appears twice";
            throw std::runtime_error(message);
        }
        f.key = k;
        return dom_.key(k);
    }
    bool end_object() {
        frames_.pop_back();
        return Value() && dom_.end_object();
    }
    bool start_array(std::size_t n) {
        Enter();
        frames_.push_back({false, {}, {}, 0});
        return dom_.start_array(n);
    }
    bool end_array() {
        frames_.pop_back();
        return Value() && dom_.end_array();
    }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
        return dom_.parse_error(position, token, e);
    }

private:
    struct Frame {
        bool object;
        std::set<std::string> keys;
        std::string key;
        std::size_t index;
    };

    void Enter() const {
        if (maxDepth_ && frames_.size() >= maxDepth_) {
            std::string at = Where();
            throw std::runtime_error(file_ + ": " + (at.empty() ? "" : at + ": ") +
                                     "arrays and objects nest deeper than " + std::to_string(maxDepth_) + " levels");
        }
    }

    // Counts an element of the enclosing array (called for every finished value).
    bool Value() {
        if (!frames_.empty() && !frames_.back().object) ++frames_.back().index;
        return true;
    }

    std::string Where() const {
        std::string path;
        for (const Frame& f : frames_) {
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
    }

    nlohmann::detail::json_sax_dom_parser<JsonT> dom_;
    const std::string& file_;
    std::size_t maxDepth_;
    std::vector<Frame> frames_;
};

}  // namespace detail

// Parses `text`; throws std::runtime_error starting with `file` ("Main.json: invalid JSON: ...",
// "Main.json: objects[0].components[1]: the key 'speed' appears twice"). A `maxDepth` above 0
// refuses arrays and objects nested deeper than that.
template <class JsonT>
JsonT ParseJsonText(const std::string& text, const std::string& file, std::size_t maxDepth = 0) {
    JsonT root;
    detail::StrictJsonSax<JsonT> sax(root, file, maxDepth);
    try {
        JsonT::sax_parse(text, &sax, nlohmann::json::input_format_t::json, true, true);
    } catch (const nlohmann::json::exception& e) {
        // Parse errors, and numbers out of range ("1e400") too.
        throw std::runtime_error(file + ": invalid JSON: " + e.what());
    }
    return root;
}

}  // namespace engine

/*
 * Turns controller JSON into an AnimatorController and answers the queries made on it at run time.
 * LoadFile reads the text, Parse makes a JSON tree of it, and ControllerParser walks that tree
 * from the top down and throws at the first fault, so a caller gets either a complete controller
 * or an exception. Parameters are read before states, because conditions and clips store parameter
 * indices looked up by name. Afterwards Select tests the conditions against current values, and
 * Track::Sample computes a track's value at a given time. A static initializer registers the
 * loader with Assets.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"

namespace engine {

using json = nlohmann::json;

namespace {

// Shortens a value for an error message. Text over 40 bytes is cut to 37 plus "...", so the result
// is at most 40 bytes long.
std::string Describe(const json& j) {
    std::string s = j.dump();
    return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

}  // namespace

// Builds a controller from parsed JSON, checking everything and naming the JSON path of the
// first fault found.
class ControllerParser {
public:
    explicit ControllerParser(std::string file) : file_(std::move(file)) {}

    // The order matters: ParseCondition and ParseClip resolve names through c->FindParameter, so
    // the parameters must all be in place before the first state is read. If anything throws, the
    // half-built controller is released with the local pointer.
    std::shared_ptr<AnimatorController> Build(const json& root) {
        auto c = std::make_shared<AnimatorController>();
        ExpectObject(root, "");
        ExpectKeys(root, "", {"parameters", "states"});
        if (auto it = root.find("parameters"); it != root.end()) {
            ExpectArray(*it, "parameters");
            for (size_t i = 0; i < it->size(); ++i) ParseParameter(*c, (*it)[i], Index("parameters", i));
        }
        auto states = root.find("states");
        if (states == root.end()) Fail("", "missing \"states\"");
        ExpectArray(*states, "states");
        if (states->empty()) Fail("states", "a controller needs at least one state");
        // Counted separately because defaultState_ starts at 0 and so cannot tell "none found"
        // from "the first state".
        int defaults = 0;
        for (size_t i = 0; i < states->size(); ++i) {
            std::string path = Index("states", i);
            ParseState(*c, (*states)[i], path);
            // ParseState has just appended this state. The reference lasts only until the next
            // push_back, which comes in the next iteration.
            const AnimatorController::State& s = c->states_.back();
            // The bound k + 1 < size leaves out the new state itself, so the name is compared with
            // earlier states only.
            for (size_t k = 0; k + 1 < c->states_.size(); ++k)
                if (c->states_[k].name == s.name) Fail(path + ".name", "state \"" + s.name + "\" is defined twice");
            // An empty "conditions" object counts as a default state just as a missing one does,
            // since both leave the list empty.
            if (s.conditions.empty()) {
                // On the second default, defaultState_ still holds the index of the first, which
                // lets the message name both states.
                if (++defaults > 1)
                    Fail(path, "state \"" + s.name + "\" has no conditions, but \"" +
                                   c->states_[static_cast<size_t>(c->defaultState_)].name +
                                   "\" is already the default state");
                // The JSON index is also the index in states_, because ParseState appends exactly
                // one state per element or throws.
                c->defaultState_ = static_cast<int>(i);
            }
        }
        if (defaults == 0) Fail("states", "no default state (a state without conditions)");
        return c;
    }

private:
    [[noreturn]] void Fail(const std::string& path, const std::string& why) const {
        throw std::runtime_error(file_ + ": " + (path.empty() ? "" : path + ": ") + why);
    }
    static std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }
    static std::string Key(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }

    void ExpectObject(const json& j, const std::string& path) const {
        if (!j.is_object()) Fail(path, "expected an object, found " + Describe(j));
    }
    void ExpectArray(const json& j, const std::string& path) const {
        if (!j.is_array()) Fail(path, "expected an array, found " + Describe(j));
    }
    // Expects an object, so call ExpectObject first: key() is not available on array elements.
    void ExpectKeys(const json& j, const std::string& path, std::initializer_list<const char*> allowed) const {
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = std::any_of(allowed.begin(), allowed.end(), [&](const char* k) { return it.key() == k; });
            if (!known) {
                std::string list;
                for (const char* k : allowed) list += (list.empty() ? "" : ", ") + std::string(k);
                Fail(Key(path, it.key()), "unknown key (expected one of: " + list + ")");
            }
        }
    }
    // Returns a reference into the JSON tree, valid only while the tree passed to Build is alive.
    const json& Require(const json& j, const std::string& path, const char* key) const {
        auto it = j.find(key);
        if (it == j.end()) Fail(path, std::string("missing \"") + key + "\"");
        return *it;
    }
    std::string String(const json& j, const std::string& path) const {
        if (!j.is_string()) Fail(path, "expected a string, found " + Describe(j));
        return j.get<std::string>();
    }
    std::string Name(const json& j, const std::string& path) const {
        std::string s = String(j, path);
        if (s.empty()) Fail(path, "must not be empty");
        return s;
    }
    // Accepts whole numbers too, so 1 and 1.0 are equally good for a length or a time.
    double Number(const json& j, const std::string& path) const {
        if (!j.is_number()) Fail(path, "expected a number, found " + Describe(j));
        double v = j.get<double>();
        if (!std::isfinite(v)) Fail(path, "expected a finite number");
        return v;
    }
    // A number written with a fraction is refused even when it is whole: 2 passes, 2.0 does not.
    int Integer(const json& j, const std::string& path) const {
        if (!j.is_number_integer()) Fail(path, "expected an integer, found " + Describe(j));
        // Unsigned values are tested as uint64_t, because reading them as int64_t could wrap:
        // 18446744073709551615 would turn into -1 and pass. With a 32-bit int, 2147483647 is
        // accepted and 2147483648 is refused.
        if (j.is_number_unsigned() ? j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())
                                   : (j.get<int64_t>() < std::numeric_limits<int>::min() ||
                                      j.get<int64_t>() > std::numeric_limits<int>::max()))
            Fail(path, "integer out of range");
        return j.get<int>();
    }
    bool Bool(const json& j, const std::string& path) const {
        if (!j.is_boolean()) Fail(path, "expected true or false, found " + Describe(j));
        return j.get<bool>();
    }

    void ParseParameter(AnimatorController& c, const json& j, const std::string& path) {
        using T = AnimatorController::ParamType;
        ExpectObject(j, path);
        ExpectKeys(j, path, {"name", "type", "default"});
        AnimatorController::Parameter p;
        p.name = Name(Require(j, path, "name"), Key(path, "name"));
        std::string type = String(Require(j, path, "type"), Key(path, "type"));
        if (type == "int")
            p.type = T::Int;
        else if (type == "float")
            p.type = T::Float;
        else if (type == "bool")
            p.type = T::Bool;
        else
            Fail(Key(path, "type"), "\"" + type + "\" is not a parameter type (int, float or bool)");
        // Without a default the value stays 0, which also means false for a bool parameter.
        if (auto it = j.find("default"); it != j.end()) {
            std::string dp = Key(path, "default");
            switch (p.type) {
                case T::Int: p.defaultValue = Integer(*it, dp); break;
                // Rounded to float before being widened to double, so 0.1 is held as about
                // 0.1000000015. ParseCondition rounds float operands in the same way, so a default
                // of 0.1 satisfies {"==": 0.1}.
                case T::Float: p.defaultValue = static_cast<float>(Number(*it, dp)); break;
                case T::Bool: p.defaultValue = Bool(*it, dp) ? 1 : 0; break;
            }
        }
        // Checked before the map is written, as operator[] would silently redirect the name to the
        // newer parameter.
        if (c.parameterIndex_.count(p.name)) Fail(Key(path, "name"), "parameter \"" + p.name + "\" is defined twice");
        // The size before push_back is the position the new parameter is about to take. Keep these
        // two lines in this order, or every index is one too high.
        c.parameterIndex_[p.name] = static_cast<int>(c.parameters_.size());
        c.parameters_.push_back(std::move(p));
    }

    // Fills a local state and appends it last, so states_ holds only states that passed their
    // checks. Build relies on finding the new one at the back.
    void ParseState(AnimatorController& c, const json& j, const std::string& path) {
        ExpectObject(j, path);
        ExpectKeys(j, path, {"name", "conditions", "clip"});
        AnimatorController::State s;
        s.name = Name(Require(j, path, "name"), Key(path, "name"));
        if (auto it = j.find("conditions"); it != j.end()) {
            std::string cp = Key(path, "conditions");
            ExpectObject(*it, cp);
            for (auto e = it->begin(); e != it->end(); ++e) ParseCondition(c, s, e.key(), e.value(), Key(cp, e.key()));
        }
        s.clip = ParseClip(c, Require(j, path, "clip"), Key(path, "clip"));
        c.states_.push_back(std::move(s));
    }

    // Appends one Condition per comparison, all with the same parameter index. For example,
    // "Speed": {">": 0.1, "<=": 4} on a float parameter becomes two conditions, and both must
    // hold; a plain 2 on an int parameter becomes a single Equal.
    void ParseCondition(const AnimatorController& c, AnimatorController::State& s, const std::string& name,
                        const json& j, const std::string& path) {
        using T = AnimatorController::ParamType;
        using Op = AnimatorController::Compare;
        int index = c.FindParameter(name);
        if (index < 0) Fail(path, "no parameter named \"" + name + "\"");
        T type = c.parameters_[static_cast<size_t>(index)].type;
        if (!j.is_object()) {
            if (type == T::Float)
                Fail(path, "a float parameter needs a comparison such as {\">\": 0.5}, found " + Describe(j));
            // Float has already been refused, so this is an int or a bool. A bool becomes 1 or 0,
            // the encoding ParseParameter uses for defaults.
            double v = type == T::Int ? Integer(j, path) : (Bool(j, path) ? 1 : 0);
            s.conditions.push_back({index, Op::Equal, v});
            return;
        }
        if (type == T::Bool) Fail(path, "a bool parameter is compared with true or false, found " + Describe(j));
        // An empty object would add no condition. If it were the state's only entry, Build would
        // then take the state for the default one.
        if (j.empty()) Fail(path, "expected at least one comparison");
        static const std::pair<const char*, Op> kOps[] = {{"==", Op::Equal},  {"!=", Op::NotEqual},
                                                          {"<", Op::Less},    {"<=", Op::LessEqual},
                                                          {">", Op::Greater}, {">=", Op::GreaterEqual}};
        for (auto e = j.begin(); e != j.end(); ++e) {
            std::string op_path = Key(path, e.key());
            auto op = std::find_if(std::begin(kOps), std::end(kOps), [&](auto& p) { return e.key() == p.first; });
            if (op == std::end(kOps)) Fail(op_path, "unknown comparison (expected ==, !=, <, <=, > or >=)");
            double v = type == T::Int ? Integer(e.value(), op_path) : static_cast<float>(Number(e.value(), op_path));
            s.conditions.push_back({index, op->second, v});
        }
    }

    // The length is read first because both the loop flag and the range check in ParseEvent depend
    // on it.
    AnimatorController::Clip ParseClip(const AnimatorController& c, const json& j, const std::string& path) {
        ExpectObject(j, path);
        ExpectKeys(j, path, {"length", "loop", "speed", "drivenBy", "events", "tracks"});
        AnimatorController::Clip clip;
        clip.length = Number(Require(j, path, "length"), Key(path, "length"));
        if (clip.length < 0) Fail(Key(path, "length"), "must not be negative");
        // Bool runs before the length test, so a value of the wrong type is reported even for a
        // clip of length 0, where the flag ends up false anyway.
        if (auto it = j.find("loop"); it != j.end()) clip.loop = Bool(*it, Key(path, "loop")) && clip.length > 0;
        if (auto it = j.find("speed"); it != j.end()) {
            clip.speed = Number(*it, Key(path, "speed"));
            if (clip.speed < 0) Fail(Key(path, "speed"), "must not be negative");
        }
        if (auto it = j.find("drivenBy"); it != j.end()) {
            std::string dp = Key(path, "drivenBy");
            std::string name = Name(*it, dp);
            clip.drivenBy = c.FindParameter(name);
            if (clip.drivenBy < 0) Fail(dp, "no parameter named \"" + name + "\"");
            // FindParameter succeeded, so the index is valid here. Fail does not return for -1.
            if (c.parameters_[static_cast<size_t>(clip.drivenBy)].type != AnimatorController::ParamType::Float)
                Fail(dp, "parameter \"" + name + "\" is not a float");
        }
        if (auto it = j.find("events"); it != j.end()) {
            std::string ep = Key(path, "events");
            ExpectArray(*it, ep);
            for (size_t i = 0; i < it->size(); ++i) clip.events.push_back(ParseEvent(clip, (*it)[i], Index(ep, i)));
            // Events may be written in any order. The stable sort keeps file order among equal
            // times: A at 0.5, B at 0.2 and C at 0.5 become B, A, C.
            std::stable_sort(clip.events.begin(), clip.events.end(),
                             [](const auto& a, const auto& b) { return a.time < b.time; });
        }
        if (auto it = j.find("tracks"); it != j.end()) {
            std::string tp = Key(path, "tracks");
            ExpectArray(*it, tp);
            for (size_t i = 0; i < it->size(); ++i) clip.tracks.push_back(ParseTrack((*it)[i], Index(tp, i)));
        }
        return clip;
    }

    AnimatorController::Event ParseEvent(const AnimatorController::Clip& clip, const json& j, const std::string& path) {
        ExpectObject(j, path);
        ExpectKeys(j, path, {"time", "function", "int", "float", "string", "bool"});
        AnimatorController::Event e;
        std::string tp = Key(path, "time");
        e.time = Number(Require(j, path, "time"), tp);
        if (e.time < 0) Fail(tp, "must not be negative");
        // The end itself is allowed: in a clip of length 1, an event at 1 passes and one at 1.5
        // fails.
        if (e.time > clip.length) {
            // A stream prints 1.5 as it is, where std::to_string would give 1.500000.
            std::ostringstream why;
            why << e.time << " is past the clip's length " << clip.length;
            Fail(tp, why.str());
        }
        e.function = Name(Require(j, path, "function"), Key(path, "function"));
        // Counts the argument keys present. Each one overwrites e.argument, so the check after the
        // last of them is what rejects an event with two. With none, e.argument keeps its initial
        // value.
        int arguments = 0;
        if (auto it = j.find("int"); it != j.end()) {
            e.argument = Integer(*it, Key(path, "int"));
            ++arguments;
        }
        if (auto it = j.find("float"); it != j.end()) {
            e.argument = static_cast<float>(Number(*it, Key(path, "float")));
            ++arguments;
        }
        if (auto it = j.find("string"); it != j.end()) {
            e.argument = String(*it, Key(path, "string"));
            ++arguments;
        }
        if (auto it = j.find("bool"); it != j.end()) {
            e.argument = Bool(*it, Key(path, "bool"));
            ++arguments;
        }
        if (arguments > 1) Fail(path, "an event takes at most one argument (int, float, string or bool)");
        return e;
    }

    AnimatorController::Track ParseTrack(const json& j, const std::string& path) {
        using P = AnimatorController::Property;
        ExpectObject(j, path);
        ExpectKeys(j, path, {"path", "property", "keys"});
        AnimatorController::Track t;
        // Read with String rather than Name because an empty path is valid and means the
        // animator's own object.
        t.path = String(Require(j, path, "path"), Key(path, "path"));
        std::string pp = Key(path, "property");
        std::string prop = String(Require(j, path, "property"), pp);
        if (prop == "localPosition")
            t.property = P::LocalPosition;
        else if (prop == "localEulerAngles")
            t.property = P::LocalEulerAngles;
        else if (prop == "localScale")
            t.property = P::LocalScale;
        else if (prop == "active")
            t.property = P::Active;
        else
            Fail(pp, "\"" + prop +
                         "\" is not an animated property (localPosition, localEulerAngles, localScale or active)");
        // Set before the keys are read, since it decides how many numbers each key must have.
        t.width = t.property == P::Active ? 1 : 3;
        std::string kp = Key(path, "keys");
        const json& keys = Require(j, path, "keys");
        ExpectArray(keys, kp);
        // Sample copies the first or last key when the time lies outside the track, so it needs at
        // least one key to exist.
        if (keys.empty()) Fail(kp, "a track needs at least one key");
        for (size_t i = 0; i < keys.size(); ++i) {
            std::string ip = Index(kp, i);
            const json& key = keys[i];
            ExpectArray(key, ip);
            // One time plus the values: four numbers for a vector property, two for "active",
            // whose value is a number and not true or false.
            if (key.size() != static_cast<size_t>(t.width) + 1)
                Fail(ip, "expected [time, " + std::string(t.width == 1 ? "value" : "x, y, z") + "], found " +
                             Describe(key));
            double time = Number(key[0], Index(ip, 0));
            // Equal times are allowed and make the value jump at that time. Decreasing ones would
            // break the binary search in Sample.
            if (!t.times.empty() && time < t.times.back()) Fail(Index(ip, 0), "key times must not decrease");
            t.times.push_back(time);
            // Values are stored flat, so those of key k start at k * width.
            for (size_t v = 1; v < key.size(); ++v)
                t.values.push_back(static_cast<float>(Number(key[v], Index(ip, v))));
        }
        return t;
    }

    std::string file_;
};

// The parameter's current value is the left operand and the stored one the right: Less with value
// 4 holds for 3 and not for 4.
bool AnimatorController::Condition::Holds(double v) const {
    switch (op) {
        case Compare::Equal: return v == value;
        case Compare::NotEqual: return v != value;
        case Compare::Less: return v < value;
        case Compare::LessEqual: return v <= value;
        case Compare::Greater: return v > value;
        case Compare::GreaterEqual: return v >= value;
    }
    return false;
}

void AnimatorController::Track::Sample(double time, float* out) const {
    const size_t w = static_cast<size_t>(width);
    // The first key whose time is past `time`; interpolate from the one before it. Steps take
    // effect within the tolerance of their key, where an event at the same time fires.
    if (property == Property::Active) time += kTimeTolerance;
    // With equal key times this passes all of them, so the last one counts: for times 0, 0.5, 0.5,
    // 1 and time 0.5, next is 3 and the value starts from key 2.
    size_t next = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    // No interpolation before the first key, from the last key on, or for a step property. Here k
    // is the first key in the first case and otherwise the last key reached.
    if (next == 0 || next == times.size() || property == Property::Active) {
        size_t k = next == 0 ? 0 : next - 1;
        std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(k * w), w, out);
        return;
    }
    size_t prev = next - 1;
    double span = times[next] - times[prev];
    // The search gives times[prev] <= time < times[next], so the span is positive; the test guards
    // the division.
    float f = span > 0 ? static_cast<float>((time - times[prev]) / span) : 1.0f;
    for (size_t i = 0; i < w; ++i) {
        float a = values[prev * w + i], b = values[next * w + i];
        out[i] = a + (b - a) * f;
    }
}

// The controller keeps its own copies of names and values, so the parser and the JSON tree can go
// once Build returns.
std::shared_ptr<AnimatorController> AnimatorController::Parse(const std::string& text, const std::string& file) {
    return ControllerParser(file).Build(ParseJsonText<json>(text, file));
}

std::shared_ptr<AnimatorController> AnimatorController::LoadFile(const std::string& path) {
    // Binary mode passes the bytes on without newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot open the controller file");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw std::runtime_error(path + ": cannot read the controller file");
    return Parse(text.str(), path);
}

int AnimatorController::FindParameter(const std::string& name) const {
    auto it = parameterIndex_.find(name);
    return it == parameterIndex_.end() ? -1 : it->second;
}

// Indexes values without a bounds check, so the caller must supply one value per parameter.
// Earlier states win when several match.
int AnimatorController::Select(const std::vector<double>& values) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        const auto& conditions = states_[i].conditions;
        // all_of is true for an empty list, so without this skip the default state would win as
        // soon as it was reached and hide the states after it.
        if (conditions.empty()) continue;
        bool all = std::all_of(conditions.begin(), conditions.end(),
                               [&](const Condition& c) { return c.Holds(values[static_cast<size_t>(c.parameter)]); });
        if (all) return static_cast<int>(i);
    }
    return defaultState_;
}

namespace {

// Content names come from data files; keep them inside the animators folder.
bool SafeName(const std::string& name) {
    // Lets "enemies/Boss" through and refuses "/Hero", "a//b" and "../Hero".
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    std::string part;
    std::istringstream parts(name);
    while (std::getline(parts, part, '/'))
        if (part.empty() || part == "..") return false;
    return true;
}

// The bool exists only so that its initializer runs and registers the loader during static
// initialization. The name "Hero" then maps to <contentDir>/animators/Hero.json.
const bool kRegistered = [] {
    Assets::RegisterKind(AnimatorController::kAssetKind, [](const std::string& contentDir, const std::string& name) {
        if (!SafeName(name)) throw std::runtime_error("controller '" + name + "': not a valid controller name");
        return std::static_pointer_cast<Asset>(
            AnimatorController::LoadFile(contentDir + "/animators/" + name + ".json"));
    });
    return true;
}();

}  // namespace

}  // namespace engine

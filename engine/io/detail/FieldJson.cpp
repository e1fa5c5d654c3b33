/*
 * Converts reflected fields to and from JSON, choosing by the kind in their TypeDesc and recursing
 * through records, shared records and lists. ReadField writes straight into the field's memory and
 * throws at the first value that does not fit, so what came before it stays written. Object
 * references are only checked for shape and queued in `refs` for the caller. WriteField goes the
 * other way for dumps, and its output cannot always be read back: non-finite numbers become
 * strings, unnamed enumeration values become numbers and repeated shared records become "sameAs"
 * entries.
 */
#include "engine/io/detail/FieldJson.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/Asset.h"

namespace engine::detail {
namespace {

// Marked as not returning because callers rely on it to end their path: ReadColor, for one, would
// otherwise run on and treat a bad string as an array.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw std::runtime_error("field '" + where + "': " + what);
}

// Signed and unsigned integers are separate JSON types here and both fall to the default, while a
// value such as 1.5 is "a number". That keeps the message "expected an integer, got a number"
// meaningful.
const char* JsonKind(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        case Json::value_t::number_float: return "a number";
        default: return "an integer";
    }
}

// A number that does not fit would silently become an infinity.
float ReadNumber(const Json& j, const std::string& where) {
    // Integers are accepted as well, so 2 and 2.0 both fill a float.
    if (!j.is_number()) Fail(where, std::string("expected a number, got ") + JsonKind(j));
    double d = j.get<double>();
    // The check is made on the double, before narrowing: 1e39 is finite there but lies past the
    // largest float, about 3.4e38.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        Fail(where, "number out of range for a float: " + j.dump());
    return static_cast<float>(d);
}

template <size_t N>
void ReadFloats(const Json& j, float (&out)[N], size_t minCount, const std::string& where) {
    // N is the most numbers allowed and `minCount` the fewest; when they are equal the count must
    // match exactly. Slots past the end of the array keep what the caller put there, which
    // ReadColor uses for its default alpha.
    if (!j.is_array() || j.size() < minCount || j.size() > N)
        Fail(where, "expected an array of " + std::to_string(minCount == N ? N : minCount) +
                        (minCount == N ? "" : " to " + std::to_string(N)) + " numbers");
    for (size_t i = 0; i < j.size(); ++i) out[i] = ReadNumber(j[i], where + "[" + std::to_string(i) + "]");
}

// The text form packs into one number with red in the top byte. "#ff8000" parses to 0xff8000,
// gains an opaque alpha to become 0xff8000ff, and splits into 1, 128/255 (about 0.502), 0 and 1.
Color ReadColor(const Json& j, const std::string& where) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            unsigned v = 0;
            auto [ptr, ec] = std::from_chars(s.data() + 1, s.data() + s.size(), v, 16);
            // from_chars stops quietly at the first character that is not a hex digit, so
            // "#12345g" would pass as 0x12345 if the end were not checked too.
            if (ec == std::errc() && ptr == s.data() + s.size()) {
                if (s.size() == 7) v = (v << 8) | 0xff;
                return {((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f,
                        (v & 0xff) / 255.0f};
            }
        }
        Fail(where, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
    }
    // Three numbers leave the alpha at 1, so the colour is opaque.
    float c[4] = {1, 1, 1, 1};
    ReadFloats(j, c, 3, where);
    return {c[0], c[1], c[2], c[3]};
}

}  // namespace

// JSON has no literal for these values, hence the strings. Call it only with a non-finite number:
// a finite one would come out as an infinity.
Json NonFinite(double d) {
    if (std::isnan(d)) return "NaN";
    return d > 0 ? "Infinity" : "-Infinity";
}

Json DoubleForJson(double d) { return std::isfinite(d) ? Json(d) : NonFinite(d); }

// Goes through the shortest decimal text that reads back as the same float, then parses that as a
// double. Widening 0.1f directly would print 0.10000000149011612; this way the dump shows 0.1.
Json FloatForJson(float f) {
    if (!std::isfinite(f)) return NonFinite(f);
    // Also catches negative zero, which would otherwise print as -0.0 and make equal states differ
    // in text.
    if (f == 0.0f) return 0.0;
    char buf[32];
    // to_chars adds no terminator, but strtod needs one. The shortest text of a float takes far
    // fewer than 32 characters, so there is room for it.
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, f);
    *ptr = '\0';
    return std::strtod(buf, nullptr);
}

// `where` grows with each level, as in "items[2].name", so an error points at the exact value. A
// queued PendingRef keeps the address `p`, so the memory that holds the field must not move until
// the references are resolved.
void ReadField(const Json& j, void* p, const TypeDesc* t, const std::string& where, std::vector<PendingRef>& refs) {
    switch (t->kind) {
        case FieldKind::Bool:
            if (!j.is_boolean()) Fail(where, std::string("expected a boolean, got ") + JsonKind(j));
            *static_cast<bool*>(p) = j.get<bool>();
            return;
        case FieldKind::Int:
        case FieldKind::Long: {
            // Tests how the number was written, not its value: 3.0 is refused just as 1.5 is.
            if (!j.is_number_integer()) Fail(where, std::string("expected an integer, got ") + JsonKind(j));
            if (t->kind == FieldKind::Long) {
                *static_cast<long long*>(p) = j.get<long long>();
                return;
            }
            // An unsigned value past the long long range would wrap when converted:
            // 18446744073709551615 would become -1 and pass as an int. Clamping it to the maximum
            // makes the range check below refuse it.
            long long v =
                j.is_number_unsigned() && j.get<unsigned long long>() >
                                              static_cast<unsigned long long>(std::numeric_limits<long long>::max())
                    ? std::numeric_limits<long long>::max()
                    : j.get<long long>();
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                Fail(where, "integer out of range: " + j.dump());
            *static_cast<int*>(p) = static_cast<int>(v);
            return;
        }
        case FieldKind::Float: *static_cast<float*>(p) = ReadNumber(j, where); return;
        case FieldKind::Double:
            if (!j.is_number()) Fail(where, std::string("expected a number, got ") + JsonKind(j));
            if (!std::isfinite(j.get<double>())) Fail(where, "number out of range: " + j.dump());
            *static_cast<double*>(p) = j.get<double>();
            return;
        case FieldKind::String:
            if (!j.is_string()) Fail(where, std::string("expected a string, got ") + JsonKind(j));
            *static_cast<std::string*>(p) = j.get<std::string>();
            return;
        case FieldKind::Enum: {
            if (!j.is_string())
                Fail(where, std::string("expected a member name of ") + t->name + ", got " + JsonKind(j));
            // Set only when EnumValue finds the name; otherwise Fail throws before it is used,
            // listing the names that would do.
            int v;
            if (!t->EnumValue(j.get<std::string>(), v)) {
                std::string names;
                for (auto& m : t->enumMembers) names += (names.empty() ? "" : ", ") + std::string(m.name);
                Fail(where, "'" + j.get<std::string>() + "' is not a member of " + t->name + " (" + names + ")");
            }
            t->setEnum(p, v);
            return;
        }
        case FieldKind::Vector2: {
            float v[2];
            ReadFloats(j, v, 2, where);
            *static_cast<Vector2*>(p) = {v[0], v[1]};
            return;
        }
        case FieldKind::Vector3: {
            float v[3];
            ReadFloats(j, v, 3, where);
            *static_cast<Vector3*>(p) = {v[0], v[1], v[2]};
            return;
        }
        case FieldKind::Vector4: {
            float v[4];
            ReadFloats(j, v, 4, where);
            *static_cast<Vector4*>(p) = {v[0], v[1], v[2], v[3]};
            return;
        }
        // Takes three Euler angles, not four components, matching what Write produces.
        case FieldKind::Quaternion: {
            float v[3];
            ReadFloats(j, v, 3, where);
            *static_cast<Quaternion*>(p) = Quaternion::Euler(v[0], v[1], v[2]);
            return;
        }
        case FieldKind::Color: *static_cast<Color*>(p) = ReadColor(j, where); return;
        // Only the outer shape is checked, and the field itself is left untouched. Null is queued
        // as well, so clearing the field is also left to whoever works through `refs`.
        case FieldKind::ObjectRef:
            if (!j.is_null() && !(j.is_object() && (j.contains("ref") || j.contains("prefab"))))
                Fail(where, "expected a reference {\"ref\": path} or {\"prefab\": name} or null");
            refs.push_back(PendingRef{p, t, j, where});
            return;
        case FieldKind::Asset: {
            if (j.is_null()) {
                t->setAsset(p, nullptr);
                return;
            }
            // The size test refuses additional keys beside "asset".
            if (!j.is_object() || !j.contains("asset") || !j["asset"].is_string() || j.size() != 1)
                Fail(where, "expected an asset reference {\"asset\": \"" + t->assetKind + "/name\"} or null");
            std::string path = j["asset"].get<std::string>();
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. For the kind "audio", "audio/hit" passes and "music/audio/hit" does not.
            if (path.rfind(t->assetKind + "/", 0) != 0)
                Fail(where, "expected an asset of kind '" + t->assetKind + "', got '" + path + "'");
            std::shared_ptr<Asset> a;
            // Caught only to be thrown again through Fail, which puts the field's name in front of
            // the loader's message.
            try {
                a = Assets::Load(path);
            } catch (const std::exception& e) {
                Fail(where, e.what());
            }
            // The prefix is only text; setAsset has the last word on whether the loaded asset
            // suits the field.
            if (!t->setAsset(p, a)) Fail(where, "asset '" + path + "' is not a " + t->assetKind);
            return;
        }
        case FieldKind::Record: {
            if (!j.is_object()) Fail(where, std::string("expected an object of ") + t->name + ", got " + JsonKind(j));
            // Visits the keys of the JSON rather than the fields of the type: fields it leaves out
            // keep their values, and a misspelt key is an error instead of being ignored.
            for (auto it = j.begin(); it != j.end(); ++it) {
                const FieldDesc* f = t->FindField(it.key());
                if (!f) Fail(where, "unknown field '" + it.key() + "' of " + t->name);
                ReadField(it.value(), f->access(p), f->type, where + "." + it.key(), refs);
            }
            return;
        }
        case FieldKind::Shared:
            if (j.is_null()) {
                t->sharedReset(p);
                return;
            }
            // A record already held is filled in place, so fields the JSON leaves out survive; a
            // new one is made only when there is none.
            ReadField(j, t->sharedGet(p) ? t->sharedGet(p) : t->sharedMake(p), t->element, where, refs);
            return;
        case FieldKind::List: {
            if (!j.is_array()) Fail(where, std::string("expected an array, got ") + JsonKind(j));
            // Sized once, before any element is read, because references queued from inside the
            // elements keep their addresses.
            t->listResize(p, j.size());
            for (size_t i = 0; i < j.size(); ++i)
                ReadField(j[i], t->listAt(p, i), t->element, where + "[" + std::to_string(i) + "]", refs);
            return;
        }
    }
}

namespace {

// Shared records already written within the field being dumped, with where.
using Written = std::unordered_map<const void*, std::string>;

// `path` is relative to the dumped field and starts empty; it feeds only the "sameAs" entries. The
// const_cast is there because the descriptor's accessors take a mutable pointer; nothing is
// written through it.
Json Write(const void* cp, const TypeDesc* t, const RefNamer& name, const std::string& path, Written& written) {
    void* p = const_cast<void*>(cp);
    switch (t->kind) {
        case FieldKind::Bool: return *static_cast<bool*>(p);
        case FieldKind::Int: return *static_cast<int*>(p);
        case FieldKind::Long: return *static_cast<long long*>(p);
        case FieldKind::Float: return FloatForJson(*static_cast<float*>(p));
        case FieldKind::Double: return DoubleForJson(*static_cast<double*>(p));
        case FieldKind::String: return *static_cast<std::string*>(p);
        case FieldKind::Enum: {
            int v = t->getEnum(p);
            // A value that matches no member is dumped as its number, so it stays visible.
            if (const char* n = t->EnumName(v)) return n;
            return v;
        }
        case FieldKind::Vector2: {
            auto v = *static_cast<Vector2*>(p);
            return Json::array({FloatForJson(v.x), FloatForJson(v.y)});
        }
        case FieldKind::Vector3: {
            auto v = *static_cast<Vector3*>(p);
            return Json::array({FloatForJson(v.x), FloatForJson(v.y), FloatForJson(v.z)});
        }
        case FieldKind::Vector4: {
            auto v = *static_cast<Vector4*>(p);
            return Json::array({FloatForJson(v.x), FloatForJson(v.y), FloatForJson(v.z), FloatForJson(v.w)});
        }
        case FieldKind::Quaternion: {
            Vector3 e = static_cast<Quaternion*>(p)->eulerAngles();
            return Json::array({FloatForJson(e.x), FloatForJson(e.y), FloatForJson(e.z)});
        }
        case FieldKind::Color: {
            auto c = *static_cast<Color*>(p);
            return Json::array({FloatForJson(c.r), FloatForJson(c.g), FloatForJson(c.b), FloatForJson(c.a)});
        }
        case FieldKind::ObjectRef: {
            Object* o = t->getRef(p);
            return o ? name(o) : Json(nullptr);
        }
        case FieldKind::Asset: {
            auto a = t->getAsset(p);
            return a ? Json(a->assetPath) : Json(nullptr);
        }
        case FieldKind::Record: {
            Json out = Json::object();
            // The empty check avoids a leading dot: "chapters" at the top, then "chapters[0]" and
            // "chapters[0].title" further down.
            for (const FieldDesc* f : t->AllFields())
                out[f->name] =
                    Write(f->access(p), f->type, name, path.empty() ? f->name : path + "." + f->name, written);
            return out;
        }
        case FieldKind::Shared: {
            const void* r = t->sharedGet(p);
            if (!r) return nullptr;
            // A record shared within the field is written once: a stream may share one record
            // thousands of times, and writing each use would grow the dump without bound.
            auto [it, first] = written.try_emplace(r, path);
            if (!first) return Json{{"sameAs", it->second}};
            // The record was entered in `written` before this descent, so one that holds itself
            // ends in a "sameAs" entry instead of endless recursion. The path is unchanged because
            // a shared pointer adds no level of its own to the JSON.
            return Write(r, t->element, name, path, written);
        }
        case FieldKind::List: {
            Json out = Json::array();
            size_t n = t->listSize(p);
            for (size_t i = 0; i < n; ++i)
                out.push_back(Write(t->listAt(p, i), t->element, name, path + "[" + std::to_string(i) + "]", written));
            return out;
        }
    }
    // Reached only for a kind the switch does not list, which is then dumped as null.
    return nullptr;
}

}  // namespace

// Each call starts with an empty map, so a record shared by two separately dumped fields is
// written out in both, and "sameAs" never points outside its own field.
Json WriteField(const void* p, const TypeDesc* t, const RefNamer& name) {
    Written written;
    return Write(p, t, name, "", written);
}

}  // namespace engine::detail

/*
 * Stores named shader properties in one map per value type and builds materials from JSON.
 * FromJson and the registered asset loader differ only in where the JSON comes from; both pass it
 * to FromValue, which checks each entry and stores properties through the same setters that game
 * code uses. The main colour sits in its own field, and the colour accessors redirect "_Color" to
 * it.
 */
#include "engine/media/Material.h"

#include <stdexcept>

#include "engine/media/AssetJson.h"
#include "engine/media/ColorUtility.h"

namespace engine {
namespace {

constexpr const char* kMainColor = "_Color";

// A string that does not parse as a colour falls through to the final error, as does an array of
// the wrong size. Array components are taken as they are, without clamping.
Color ReadColor(const nlohmann::json& j, const std::string& where) {
    Color c;
    if (j.is_string() && ColorUtility::TryParseHtmlString(j.get<std::string>(), c)) return c;
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Starting from ones leaves alpha at 1 for a three-part array: [1, 0.5, 0] reads as (1,
        // 0.5, 0, 1).
        float v[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) throw std::runtime_error(where + ": colour components must be numbers");
            v[i] = j[i].get<float>();
        }
        return {v[0], v[1], v[2], v[3]};
    }
    throw std::runtime_error(where + ": expected a colour \"#rrggbb[aa]\" or [r, g, b(, a)]");
}

std::shared_ptr<Material> FromValue(const std::string& name, const nlohmann::json& j) {
    const std::string where = "material '" + name + "'";
    if (!j.is_object()) throw std::runtime_error(where + ": expected an object");
    auto m = Material::Create(name);
    // Keys of a nlohmann::json object come in sorted order, not file order. So "_Color" under
    // "colors" overrides "color", and a name given in both "floats" and "ints" ends up as the int.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& v = it.value();
        const std::string at = where + ", '" + key + "'";
        if (key == "shader") {
            if (!v.is_string()) throw std::runtime_error(at + ": expected a string");
            m->shader = v.get<std::string>();
        } else if (key == "color") {
            m->color = ReadColor(v, at);
        } else if (key == "floats" || key == "ints" || key == "colors") {
            if (!v.is_object()) throw std::runtime_error(at + ": expected an object of properties");
            for (auto p = v.begin(); p != v.end(); ++p) {
                const std::string pat = at + "." + p.key();
                if (key == "colors") {
                    m->SetColor(p.key(), ReadColor(p.value(), pat));
                } else if (key == "ints") {
                    // A number written as 1.0 is a float to the JSON library and is refused here,
                    // while "floats" accepts both 1 and 1.0.
                    if (!p.value().is_number_integer()) throw std::runtime_error(pat + ": expected an integer");
                    m->SetInt(p.key(), p.value().get<int>());
                } else {
                    if (!p.value().is_number()) throw std::runtime_error(pat + ": expected a number");
                    m->SetFloat(p.key(), p.value().get<float>());
                }
            }
        } else {
            // Failing on unknown keys makes a misspelled one show up at load instead of being
            // silently dropped.
            throw std::runtime_error(where + ": unknown key '" + key + "'");
        }
    }
    return m;
}

}  // namespace

void Material::SetFloat(const std::string& p, float v) {
    // The name must live in only one of the two maps. GetFloat and GetInt each look in their own
    // map first, so a leftover entry would give them different answers.
    ints_.erase(p);
    floats_[p] = v;
}

float Material::GetFloat(const std::string& p) const {
    if (auto it = floats_.find(p); it != floats_.end()) return it->second;
    if (auto it = ints_.find(p); it != ints_.end()) return static_cast<float>(it->second);
    return 0;
}

void Material::SetInt(const std::string& p, int v) {
    floats_.erase(p);
    ints_[p] = v;
}

int Material::GetInt(const std::string& p) const {
    if (auto it = ints_.find(p); it != ints_.end()) return it->second;
    // The cast drops the fraction towards zero, so 1.7 reads as 1 and -1.7 as -1.
    if (auto it = floats_.find(p); it != floats_.end()) return static_cast<int>(it->second);
    return 0;
}

void Material::SetColor(const std::string& p, Color v) {
    // "_Color" never enters colors_, so code that walks colors() has to read the color field
    // separately.
    if (p == kMainColor)
        color = v;
    else
        colors_[p] = v;
}

Color Material::GetColor(const std::string& p) const {
    if (p == kMainColor) return color;
    auto it = colors_.find(p);
    return it == colors_.end() ? Color::black() : it->second;
}

bool Material::HasProperty(const std::string& p) const {
    // "_Color" is reported as present on every material, even one that never had it set.
    return p == kMainColor || floats_.count(p) || ints_.count(p) || colors_.count(p);
}

std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>();
    // Each field is copied by hand, so a field added to the class must be added here too, or
    // clones will carry its default. The maps are copied by value, and later changes to the clone
    // do not reach the shared original.
    m->assetPath = assetPath;
    m->name = name + " (Instance)";
    m->shader = shader;
    m->color = color;
    m->floats_ = floats_;
    m->ints_ = ints_;
    m->colors_ = colors_;
    return m;
}

std::shared_ptr<Material> Material::Create(const std::string& name, const std::string& shader) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->shader = shader;
    return m;
}

std::shared_ptr<Material> Material::FromJson(const std::string& name, const std::string& json) {
    return FromValue(name, ParseAssetJson("material '" + name + "'", json));
}

namespace {
// The variable exists so that its initialiser runs during static initialisation and registers the
// loader without an explicit call. The value itself carries no information.
const bool registered = [] {
    Assets::RegisterKind(
        Material::kAssetKind, [](const std::string& dir, const std::string& name) -> std::shared_ptr<Asset> {
            return FromValue(name, LoadAssetJson("material '" + name + "'", dir + "/materials/" + name + ".json"));
        });
    return true;
}();
}  // namespace

}  // namespace engine

#pragma once
// Surface settings the renderer reads: a shader name, the main colour and named shader
// properties (floats, ints and colours; the game's shaders read properties such as glow, hit
// flash and dissolve). Loaded as asset "material/<name>" from <content>/materials/<name>.json:
//   {"shader": "Glow", "color": "#rrggbb[aa]" or [r, g, b(, a)],
//    "floats": {"_Glow": 0.5}, "ints": {"_Flash": 1}, "colors": {"_EmissionColor": "#ffcc00"}}
// Every key is optional. A loaded material is shared by everything that names it; renderers
// hand out per-object copies (MeshRenderer::materials).
#include <map>
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/math/Vector.h"

namespace engine {

class Material final : public Asset {
public:
    static constexpr const char* kAssetKind = "material";

    std::string name;
    std::string shader = "Standard";
    Color color;  // also readable and writable as the colour property "_Color"

    // A property holds one value: setting a float replaces an int of the same name and the
    // other way round. Reading converts (ints truncate); an absent property reads as 0.
    void SetFloat(const std::string& property, float value);
    float GetFloat(const std::string& property) const;
    void SetInt(const std::string& property, int value);
    int GetInt(const std::string& property) const;
    void SetColor(const std::string& property, Color value);
    Color GetColor(const std::string& property) const;  // black when absent
    bool HasProperty(const std::string& property) const;

    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, int>& ints() const { return ints_; }
    const std::map<std::string, Color>& colors() const { return colors_; }

    // An independent copy named "<name> (Instance)"; it keeps the original's asset path.
    std::shared_ptr<Material> Clone() const;
    static std::shared_ptr<Material> Create(const std::string& name, const std::string& shader = "Standard");
    // Throws std::runtime_error naming the material and the offending key.
    static std::shared_ptr<Material> FromJson(const std::string& name, const std::string& json);

private:
    std::map<std::string, float> floats_;
    std::map<std::string, int> ints_;
    std::map<std::string, Color> colors_;
};

}  // namespace engine

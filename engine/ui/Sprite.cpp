/*
 * Builds sprites from a picture file, a JSON description or both, and registers the loader for the
 * sprite asset kind. The picture is only checked for existence, while the description is read and
 * validated key by key. A bad description throws an error naming the sprite, so no half-read
 * sprite is returned.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "engine/media/AssetJson.h"
#include "engine/media/ColorUtility.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Make(const std::string& name, const std::string& texturePath, Color color) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->texturePath = texturePath;
    s->color = color;
    return s;
}

namespace {

std::shared_ptr<Asset> LoadSprite(const std::string& dir, const std::string& name) {
    const std::string where = "sprite '" + name + "'";
    const std::string base = dir + "/sprites/" + name;
    const bool hasPicture = std::filesystem::exists(base + ".png");
    // An empty texturePath means a plain colour, so the path is set only when the picture exists.
    // The description may still replace it.
    auto sprite = Sprite::Make(name, hasPicture ? base + ".png" : "");
    if (!std::filesystem::exists(base + ".json")) {
        if (!hasPicture) throw std::runtime_error(where + ": no " + base + ".png or .json");
        // A picture alone is enough, and the sprite then keeps its default border and
        // pixelsPerUnit.
        return sprite;
    }
    nlohmann::json j = LoadAssetJson(where, base + ".json");
    if (!j.is_object()) throw std::runtime_error(where + ": expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const nlohmann::json& v = it.value();
        if (it.key() == "color") {
            if (!v.is_string() || !ColorUtility::TryParseHtmlString(v.get<std::string>(), sprite->color))
                throw std::runtime_error(where + ": 'color' must be a colour such as \"#rrggbb\"");
        } else if (it.key() == "texture") {
            if (!v.is_string() || v.get<std::string>().empty())
                throw std::runtime_error(where + ": 'texture' must be a file name");
            // The file name is taken relative to the sprites folder and replaces a picture named
            // after the sprite.
            sprite->texturePath = dir + "/sprites/" + v.get<std::string>();
        } else if (it.key() == "border") {
            // Refusing negative counts also lets the sum after the loop tell whether any edge is
            // set.
            auto valid = [](const nlohmann::json& e) { return e.is_number() && e.get<double>() >= 0; };
            if (!v.is_array() || v.size() != 4 || !std::all_of(v.begin(), v.end(), valid))
                throw std::runtime_error(where + ": 'border' must be four pixel counts [left, bottom, right, top]");
            sprite->border = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
        } else if (it.key() == "pixelsPerUnit") {
            if (!v.is_number() || !(v.get<double>() > 0))
                throw std::runtime_error(where + ": 'pixelsPerUnit' must be a number above 0");
            sprite->pixelsPerUnit = v.get<float>();
        } else {
            // An unknown key is an error, so a misspelt one is noticed instead of being silently
            // ignored.
            throw std::runtime_error(where + ": unknown key '" + it.key() + "'");
        }
    }
    // A sprite with a border is a frame, so a picture: its file missing is the renderer's to report.
    const Vector4 b = sprite->border;
    // This waits until all keys are read, so a "texture" key takes precedence wherever it stands.
    // For sprite "panel" with a border of [8, 8, 8, 8] and no texture, the path becomes the
    // sprites folder's panel.png.
    if (sprite->texturePath.empty() && b.x + b.y + b.z + b.w > 0) sprite->texturePath = base + ".png";
    return sprite;
}

// Initialising this constant registers the loader as a side effect, so no explicit call is needed
// here. The value itself carries no information.
const bool registered = [] {
    Assets::RegisterKind(Sprite::kAssetKind, LoadSprite);
    return true;
}();

}  // namespace
}  // namespace engine

#include "engine/ui/Sprite.h"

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
    if (std::filesystem::exists(base + ".png")) return Sprite::Make(name, base + ".png");
    if (!std::filesystem::exists(base + ".json")) throw std::runtime_error(where + ": no " + base + ".png or .json");
    nlohmann::json j = LoadAssetJson(where, base + ".json");
    if (!j.is_object()) throw std::runtime_error(where + ": expected an object");
    auto sprite = Sprite::Make(name, "");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const nlohmann::json& v = it.value();
        if (it.key() == "color") {
            if (!v.is_string() || !ColorUtility::TryParseHtmlString(v.get<std::string>(), sprite->color))
                throw std::runtime_error(where + ": 'color' must be a colour such as \"#rrggbb\"");
        } else if (it.key() == "texture") {
            if (!v.is_string() || v.get<std::string>().empty())
                throw std::runtime_error(where + ": 'texture' must be a file name");
            sprite->texturePath = dir + "/sprites/" + v.get<std::string>();
        } else {
            throw std::runtime_error(where + ": unknown key '" + it.key() + "'");
        }
    }
    return sprite;
}

const bool registered = [] {
    Assets::RegisterKind(Sprite::kAssetKind, LoadSprite);
    return true;
}();

}  // namespace
}  // namespace engine

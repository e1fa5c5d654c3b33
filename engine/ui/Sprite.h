#pragma once
// A picture for UI images, loaded as asset "sprite/<name>" from <content>/sprites/: either
// <name>.png (the picture) or <name>.json, {"color": "#rrggbb[aa]", "texture": "file.png"}, for a
// plain-colour sprite or a picture stored under another name (both keys optional). Only the
// description is loaded here; the renderer reads the picture file.
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/math/Vector.h"

namespace engine {

class Sprite final : public Asset {
public:
    static constexpr const char* kAssetKind = "sprite";

    std::string name;
    std::string texturePath;  // a PNG file, or empty for a plain colour
    Color color;              // multiplies the picture

    static std::shared_ptr<Sprite> Make(const std::string& name, const std::string& texturePath, Color color = {});
};

}  // namespace engine

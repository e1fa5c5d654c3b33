#pragma once
// A picture for UI images, loaded as asset "sprite/<name>" from <content>/sprites/: <name>.png
// (the picture) and, optionally beside it, <name>.json describing it:
//   {"color": "#rrggbb[aa]", "texture": "file.png", "border": [left, bottom, right, top],
//    "pixelsPerUnit": 2}
// every key optional. Without a picture (no PNG beside it, no "texture" and no "border") the
// sprite is a plain colour. "border" (picture pixels) marks the edges a sliced image keeps unstretched;
// "pixelsPerUnit" says how many picture pixels make one canvas unit there (pictures drawn at
// twice their size stay sharp on large screens). Only the description is loaded here; the
// renderer reads the picture file, so headless runs never need it.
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
    Vector4 border;           // x left, y bottom, z right, w top, in picture pixels
    float pixelsPerUnit = 1;

    static std::shared_ptr<Sprite> Make(const std::string& name, const std::string& texturePath, Color color = {});
};

}  // namespace engine

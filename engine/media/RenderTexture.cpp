/*
 * Manages the pixel memory of a texture separately from its requested size, and loads that size
 * from JSON. Make() and the loader only record width and height; memory comes with Create() or
 * EnsureCreated(). Both allocating and freeing raise the version, so a reader comparing versions
 * notices either.
 */
#include "engine/media/RenderTexture.h"

#include <stdexcept>

#include "engine/media/AssetJson.h"

namespace engine {

bool RenderTexture::Create() {
    // Releasing first means a refused size leaves no old pixels behind.
    Release();
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) return false;
    // Four bytes per pixel: 1280 by 720 takes 3,686,400 bytes.
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    createdWidth_ = width;
    createdHeight_ = height;
    created_ = true;
    MarkChanged();
    return true;
}

void RenderTexture::Release() {
    if (!created_) return;
    // Swapping with an empty vector gives the memory back, whereas clear() would keep the
    // capacity.
    std::vector<uint8_t>().swap(pixels_);
    createdWidth_ = createdHeight_ = 0;
    created_ = false;
    MarkChanged();
}

bool RenderTexture::EnsureCreated() {
    // Compares with the size last allocated, since width and height may have been changed since. A
    // match keeps the pixels and the version.
    if (created_ && createdWidth_ == width && createdHeight_ == height) return true;
    return Create();
}

std::shared_ptr<RenderTexture> RenderTexture::Make(const std::string& name, int width, int height) {
    auto t = std::make_shared<RenderTexture>();
    t->name = name;
    t->width = width;
    t->height = height;
    return t;
}

namespace {
const bool registered = [] {
    Assets::RegisterKind(
        RenderTexture::kAssetKind, [](const std::string& dir, const std::string& name) -> std::shared_ptr<Asset> {
            const std::string where = "render texture '" + name + "'";
            const nlohmann::json j = LoadAssetJson(where, dir + "/rendertextures/" + name + ".json");
            if (!j.is_object()) throw std::runtime_error(where + ": expected {\"width\": w, \"height\": h}");
            for (auto it = j.begin(); it != j.end(); ++it)
                if (it.key() != "width" && it.key() != "height")
                    throw std::runtime_error(where + ": unknown key '" + it.key() + "'");
            auto side = [&](const char* key) {
                if (!j.contains(key) || !j.at(key).is_number_integer())
                    throw std::runtime_error(where + ": '" + key + "' must be a whole number of pixels");
                // Read as a 64-bit value so that the range check comes before narrowing:
                // 5000000000 is refused, not cut down to some smaller int.
                long long v = j.at(key).get<long long>();
                if (v < 1 || v > RenderTexture::kMaxSize)
                    throw std::runtime_error(where + ": '" + key + "' must be 1 to " +
                                             std::to_string(RenderTexture::kMaxSize));
                return static_cast<int>(v);
            };
            // Both sides are required. If both are bad, either may be the one reported, as C++
            // does not fix the order in which arguments are evaluated.
            return RenderTexture::Make(name, side("width"), side("height"));
        });
    return true;
}();
}  // namespace

}  // namespace engine

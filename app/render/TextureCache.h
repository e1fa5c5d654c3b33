#pragma once
// The GL textures of UI pictures: sprites' PNG files (loaded once per file), render textures
// (uploaded again whenever their pixels change) and the font atlas. A picture that cannot be
// read is reported once in the debug log (which file, which sprite) and shown as plain white,
// tinted by its colours, so the widget still draws its plain frame.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace engine {
class RenderTexture;
class Sprite;
}  // namespace engine

namespace Halvex::App {

class Font;

class TextureCache {
public:
    struct Picture {
        unsigned texture = 0;
        float aspect = 1;  // width / height
        int width = 1, height = 1;  // pixels
    };

    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    void Init();
    unsigned white() const { return white_; }
    unsigned font() const { return font_; }
    // Uploads the font's atlas (with mipmaps, so small texts stay smooth).
    void UploadFont(const Font& font);
    Picture SpritePicture(const engine::Sprite& sprite);
    // The texture's current pixels; white while it is released.
    Picture RenderTexturePicture(const std::shared_ptr<engine::RenderTexture>& texture);
    // Frees the textures of render textures nothing holds any more.
    void Collect();

private:
    struct Uploaded {
        std::weak_ptr<engine::RenderTexture> source;
        unsigned texture = 0;
        uint64_t version = ~uint64_t{0};
        int width = 0, height = 0;
    };
    unsigned white_ = 0, font_ = 0;
    std::map<std::string, Picture> files_;
    std::map<const engine::RenderTexture*, Uploaded> renderTextures_;
};

}  // namespace Halvex::App

/*
 * Keeps one GL texture per picture file and per live render texture, besides a white pixel and the
 * font atlas, and owns them until it is destroyed. Lookups create or refresh textures on demand,
 * so every call that may touch GL, the destructor included, needs the context current. Init has to
 * run before the lookups, because the white pixel is what they fall back on. Render textures are
 * held weakly, and Collect has to be called now and then to free what their owners have dropped.
 */
#include "app/render/TextureCache.h"

#include <epoxy/gl.h>
#include <stb_image.h>

#include <string>

#include "app/render/Font.h"
#include "engine/core/Debug.h"
#include "engine/media/RenderTexture.h"
#include "engine/ui/Sprite.h"

namespace Halvex::App {
namespace {

unsigned NewTexture(int width, int height, GLenum format, const void* pixels, bool mipmaps) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Rows are tightly packed. With GL's default alignment of 4, a one-byte-per-pixel atlas 5 wide
    // would be read as 8 bytes a row and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, format == GL_RED ? GL_R8 : GL_RGBA8, width, height, 0, format, GL_UNSIGNED_BYTE,
                 pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    return t;
}

}  // namespace

TextureCache::~TextureCache() {
    auto drop = [](unsigned t) {
        if (t) glDeleteTextures(1, &t);
    };
    drop(white_);
    drop(font_);
    // Files that failed to load share the white texture, which is already deleted above.
    for (auto& [path, p] : files_)
        if (p.texture != white_) drop(p.texture);
    for (auto& [key, u] : renderTextures_) drop(u.texture);
}

void TextureCache::Init() {
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = NewTexture(1, 1, GL_RGBA, white, false);
}

void TextureCache::UploadFont(const Font& font) {
    if (font_) glDeleteTextures(1, &font_);
    // NewTexture leaves its texture bound, and the parameter set below relies on that.
    font_ = NewTexture(font.atlasWidth(), font.atlasHeight(), GL_RED, font.atlas().data(), true);
    // Past the second mipmap the glyphs' padding no longer keeps them apart.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 2);
}

TextureCache::Picture TextureCache::SpritePicture(const engine::Sprite& sprite) {
    if (sprite.texturePath.empty()) return {white_, 1};
    auto it = files_.find(sprite.texturePath);
    if (it != files_.end()) return it->second;
    Picture p{white_, 1};
    int w = 0, h = 0, channels = 0;
    // The last argument makes stb_image deliver four channels whatever the file has, matching
    // GL_RGBA.
    if (unsigned char* pixels = stbi_load(sprite.texturePath.c_str(), &w, &h, &channels, 4)) {
        p = {NewTexture(w, h, GL_RGBA, pixels, true), static_cast<float>(w) / static_cast<float>(h), w, h};
        stbi_image_free(pixels);
    } else {
        engine::Debug::LogWarning("cannot read the picture " + sprite.texturePath + " of sprite '" + sprite.name +
                                  "' (" + stbi_failure_reason() + "); it is drawn as a plain frame");
    }
    // Failures are stored as well, so a missing file is neither read nor reported again for the
    // next sprite that names it.
    files_[sprite.texturePath] = p;
    return p;
}

TextureCache::Picture TextureCache::RenderTexturePicture(const std::shared_ptr<engine::RenderTexture>& texture) {
    if (!texture || !texture->IsCreated() || texture->pixels().empty()) return {white_, 1};
    Uploaded& u = renderTextures_[texture.get()];
    const int w = texture->createdWidth(), h = texture->createdHeight();
    // The map's key is a bare address, so only the weak pointer tells whether the entry still
    // belongs to this texture. A fresh entry has an empty one and also takes this branch.
    if (u.source.lock() != texture) {
        // A new texture at an address a freed one had.
        if (u.texture) glDeleteTextures(1, &u.texture);
        u = Uploaded{texture};
    }
    // A new size needs new storage, so the texture name can change between calls; callers should
    // ask again rather than keep it. With the same size, only a changed version uploads pixels.
    if (!u.texture || u.width != w || u.height != h) {
        if (u.texture) glDeleteTextures(1, &u.texture);
        u.texture = NewTexture(w, h, GL_RGBA, texture->pixels().data(), false);
        u.width = w;
        u.height = h;
        u.version = texture->version();
    } else if (u.version != texture->version()) {
        glBindTexture(GL_TEXTURE_2D, u.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, texture->pixels().data());
        u.version = texture->version();
    }
    return {u.texture, static_cast<float>(w) / static_cast<float>(h), w, h};
}

void TextureCache::Collect() {
    for (auto it = renderTextures_.begin(); it != renderTextures_.end();) {
        if (it->second.source.expired()) {
            if (it->second.texture) glDeleteTextures(1, &it->second.texture);
            it = renderTextures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Halvex::App

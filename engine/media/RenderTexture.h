#pragma once
// An image the engine draws into (a video frame) and the renderer uploads and shows (a raw
// image). Loaded as asset "rendertexture/<name>" from <content>/rendertextures/<name>.json,
// {"width": w, "height": h}; everything naming it shares one texture. The pixel memory exists
// only between Create and Release; width and height may change at any time and take effect at
// the next Create.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

class RenderTexture final : public Asset {
public:
    static constexpr const char* kAssetKind = "rendertexture";
    static constexpr int kMaxSize = 8192;  // pixels per side

    std::string name;
    int width = 256;  // pixels
    int height = 256;

    // Allocates width * height RGBA pixels (cleared to transparent black), replacing any earlier
    // memory. Returns false, leaving the texture released, when a side is below 1 or above
    // kMaxSize.
    [[nodiscard]] bool Create();
    void Release();
    bool IsCreated() const { return created_; }
    // Creates the texture when it is released or its memory no longer matches width and height.
    bool EnsureCreated();

    // Rows top to bottom, 4 bytes (R, G, B, A) per pixel; empty while released.
    std::vector<uint8_t>& pixels() { return pixels_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    int createdWidth() const { return createdWidth_; }
    int createdHeight() const { return createdHeight_; }
    // Bumped whenever the pixels change, so the renderer uploads only new content.
    uint64_t version() const { return version_; }
    void MarkChanged() { ++version_; }

    static std::shared_ptr<RenderTexture> Make(const std::string& name, int width, int height);

private:
    std::vector<uint8_t> pixels_;
    int createdWidth_ = 0, createdHeight_ = 0;
    bool created_ = false;
    uint64_t version_ = 0;
};

}  // namespace engine

#pragma once
// A TrueType font baked into a one-channel atlas (coverage per pixel, rows top to bottom) for
// the code points the game's texts use: printable ASCII and Latin-1, dashes, quotes, bullets,
// ellipsis, arrows, stars, check mark, heart and euro sign. Missing ones show as '?'.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/render/TextLayout.h"

namespace Halvex::App {

class Font final : public GlyphSource {
public:
    Font();
    ~Font() override;

    // Bakes the font file at `emPixels` pixels per em; false with the reason on failure.
    [[nodiscard]] bool Load(const std::string& path, float emPixels, std::string& error);

    const Glyph* Find(uint32_t codepoint) const override;
    float Kerning(uint32_t left, uint32_t right) const override;
    float emSize() const override { return em_; }
    float ascent() const override { return ascent_; }
    float descent() const override { return descent_; }
    float lineGap() const override { return lineGap_; }

    const std::vector<uint8_t>& atlas() const { return atlas_; }
    int atlasWidth() const { return atlasWidth_; }
    int atlasHeight() const { return atlasHeight_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    mutable std::map<std::pair<uint32_t, uint32_t>, float> kerning_;
    std::vector<uint8_t> atlas_;
    int atlasWidth_ = 0, atlasHeight_ = 0;
    float em_ = 0, ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

}  // namespace Halvex::App

#pragma once
// Lays text out in a box the way UI texts show it: runs of one colour, explicit line breaks,
// words wrapped at the box width (a word longer than a line is broken between characters),
// lines spaced by the font's line height, and the block placed by the text anchor. Nothing is
// cut off: lines that do not fit the box overflow it. Coordinates have y up; sizes are pixels.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/ui/Rect.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

namespace Halvex::App {

// One glyph of a baked font, in pixels of the baked size, relative to the pen on the baseline
// (y up). Texture coordinates have v = 0 at the top of the atlas.
struct Glyph {
    float advance = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

// What layout needs of a font.
class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    // nullptr when the font has no such glyph.
    virtual const Glyph* Find(uint32_t codepoint) const = 0;
    virtual float Kerning(uint32_t left, uint32_t right) const = 0;
    // Metrics at the baked size: the em size in pixels, ascent above and descent below the
    // baseline (descent is negative) and the gap between lines.
    virtual float emSize() const = 0;
    virtual float ascent() const = 0;
    virtual float descent() const = 0;
    virtual float lineGap() const = 0;
};

struct PlacedGlyph {
    float x0, y0, x1, y1;  // y0 below y1
    float u0, v0, u1, v1;
    engine::Color color;
};

struct TextBox {
    engine::Rect rect;  // a zero-size rectangle anchors the text at a point
    engine::TextAnchor alignment = engine::TextAnchor::UpperLeft;
    float size = 14;   // em size in pixels
    bool wrap = true;  // wrapping needs a rectangle wider than 0
};

// Code points of UTF-8 text; malformed bytes read as U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

std::vector<PlacedGlyph> LayoutText(const std::vector<engine::TextRun>& runs, const GlyphSource& font,
                                    const TextBox& box);

}  // namespace Halvex::App

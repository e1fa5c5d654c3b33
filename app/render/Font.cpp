/*
 * Turns a font file into one coverage bitmap plus a table of glyph boxes, advances and texture
 * coordinates. Load does the work in order: it reads the file, takes the line metrics, packs the
 * code point ranges into the atlas, then converts each packed box into a Glyph. Find only looks up
 * that table, while Kerning goes back to the parsed font on demand, so Load has to succeed before
 * either is of use.
 */
#include "app/render/Font.h"

#include <stb_truetype.h>

#include <fstream>
#include <iterator>

namespace Halvex::App {
namespace {

struct Range {
    // A run of consecutive code points: {32, 95} covers 32 to 126 inclusive.
    int first, count;
};
constexpr Range kRanges[] = {{32, 95},    {160, 96},   {0x2013, 20}, {0x2190, 4}, {0x2605, 2},
                             {0x2665, 1}, {0x2713, 5}, {0x20AC, 1},  {0xFFFD, 1}};
constexpr int kAtlasSize = 1024;
// Empty pixels around each glyph: small texts sample the atlas' smaller mipmaps, where a thin
// gap would let the neighbour's edge show.
constexpr int kPadding = 4;

}  // namespace

struct Font::Impl {
    // The parsed info points into these bytes rather than copying them, so they must stay
    // unchanged as long as kerning is looked up.
    std::vector<unsigned char> file;
    stbtt_fontinfo info{};
    float scale = 0;
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
Font::~Font() = default;

bool Font::Load(const std::string& path, float emPixels, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the font " + path;
        return false;
    }
    impl_->file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!stbtt_InitFont(&impl_->info, impl_->file.data(), stbtt_GetFontOffsetForIndex(impl_->file.data(), 0))) {
        error = path + " is not a TrueType font";
        return false;
    }
    em_ = emPixels;
    impl_->scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, emPixels);
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&impl_->info, &a, &d, &g);
    ascent_ = a * impl_->scale;
    descent_ = d * impl_->scale;
    lineGap_ = g * impl_->scale;

    atlasWidth_ = atlasHeight_ = kAtlasSize;
    atlas_.assign(static_cast<size_t>(atlasWidth_) * atlasHeight_, 0);
    std::vector<stbtt_packedchar> packed;
    // Sized in full first: the ranges below keep pointers into this vector, which a later resize
    // could invalidate.
    for (const Range& r : kRanges) packed.resize(packed.size() + r.count);
    std::vector<stbtt_pack_range> ranges;
    size_t at = 0;
    for (const Range& r : kRanges) {
        stbtt_pack_range pr{};
        // STBTT_POINT_SIZE asks for em-based sizing, matching the scale used for the metrics and
        // kerning.
        pr.font_size = STBTT_POINT_SIZE(emPixels);
        pr.first_unicode_codepoint_in_range = r.first;
        pr.num_chars = r.count;
        pr.chardata_for_range = packed.data() + at;
        ranges.push_back(pr);
        at += r.count;
    }
    stbtt_pack_context ctx;
    if (!stbtt_PackBegin(&ctx, atlas_.data(), atlasWidth_, atlasHeight_, 0, kPadding, nullptr)) {
        error = "cannot bake the font";
        return false;
    }
    // Glyphs absent from the font pack as empty boxes, so a failed range is not fatal.
    stbtt_PackFontRanges(&ctx, impl_->file.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
    stbtt_PackEnd(&ctx);

    at = 0;
    for (const Range& r : kRanges)
        for (int i = 0; i < r.count; ++i, ++at) {
            uint32_t cp = static_cast<uint32_t>(r.first + i);
            // Skipped code points get no entry, so Find returns null for them; the loop header
            // still advances `at`, keeping it in step with `packed`.
            if (cp != ' ' && stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp)) == 0) continue;
            const stbtt_packedchar& p = packed[at];
            Glyph gl;
            gl.advance = p.xadvance;
            gl.x0 = p.xoff;
            gl.x1 = p.xoff2;
            // The packer's y grows downwards and a Glyph's upwards: offsets -20 to 5 become y0 =
            // -5, y1 = 20, so v0 belongs to y1.
            gl.y0 = -p.yoff2;
            gl.y1 = -p.yoff;
            gl.u0 = static_cast<float>(p.x0) / atlasWidth_;
            gl.u1 = static_cast<float>(p.x1) / atlasWidth_;
            gl.v0 = static_cast<float>(p.y0) / atlasHeight_;
            gl.v1 = static_cast<float>(p.y1) / atlasHeight_;
            glyphs_[cp] = gl;
        }
    return true;
}

const Glyph* Font::Find(uint32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    return it == glyphs_.end() ? nullptr : &it->second;
}

// Pixels at the baked em size. Pairs are ordered, and zero results are cached too.
float Font::Kerning(uint32_t left, uint32_t right) const {
    auto key = std::make_pair(left, right);
    auto it = kerning_.find(key);
    if (it != kerning_.end()) return it->second;
    float k =
        impl_->scale * stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left), static_cast<int>(right));
    kerning_.emplace(key, k);
    return k;
}

}  // namespace Halvex::App

#include <gtest/gtest.h>

#include <set>

#include "app/render/TextLayout.h"

namespace Halvex::App {
namespace {

using engine::Color;
using engine::TextAnchor;
using engine::TextRun;

// Every printable ASCII glyph is 10 wide with an ink box 1..9 x 0..7; 'A' followed by 'V' is
// kerned 2 closer. The em is 10, ascent 8, descent -2, so lines are 10 apart at size 10.
class FakeFont final : public GlyphSource {
public:
    FakeFont() {
        for (uint32_t c = 32; c < 127; ++c) glyphs_[c] = {10, 1, 0, 9, 7, 0, 0, 1, 1};
        glyphs_[' '] = {10, 0, 0, 0, 0, 0, 0, 0, 0};
    }
    const Glyph* Find(uint32_t cp) const override {
        return cp < 128 && glyphs_[cp].advance > 0 ? &glyphs_[cp] : nullptr;
    }
    float Kerning(uint32_t a, uint32_t b) const override { return a == 'A' && b == 'V' ? -2.0f : 0.0f; }
    float emSize() const override { return 10; }
    float ascent() const override { return 8; }
    float descent() const override { return -2; }
    float lineGap() const override { return 0; }

private:
    Glyph glyphs_[128] = {};
};

std::vector<PlacedGlyph> Layout(const std::string& text, engine::Rect rect, TextAnchor anchor, float size = 10) {
    static FakeFont font;
    return LayoutText({TextRun{text, Color::white()}}, font, TextBox{rect, anchor, size, true});
}

// Distinct baselines, top to bottom.
std::vector<float> Lines(const std::vector<PlacedGlyph>& g) {
    std::set<float, std::greater<>> ys;
    for (const PlacedGlyph& p : g) ys.insert(p.y0);
    return {ys.begin(), ys.end()};
}

TEST(TextLayout, PlacesTheBlockByItsAnchor) {
    struct Case {
        TextAnchor anchor;
        float firstX, baseline;
    };
    // "abc" is 30 wide and one line 10 high (ascent 8) in a 100 x 50 box at (0, 0).
    const Case cases[] = {
        {TextAnchor::UpperLeft, 1, 42},  {TextAnchor::UpperCenter, 36, 42},  {TextAnchor::UpperRight, 71, 42},
        {TextAnchor::MiddleLeft, 1, 22}, {TextAnchor::MiddleCenter, 36, 22}, {TextAnchor::LowerRight, 71, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        auto g = Layout("abc", {0, 0, 100, 50}, c.anchor);
        ASSERT_EQ(g.size(), 3u);
        EXPECT_FLOAT_EQ(g[0].x0, c.firstX);
        EXPECT_FLOAT_EQ(g[0].y0, c.baseline);
        EXPECT_FLOAT_EQ(g[1].x0 - g[0].x0, 10);
    }
}

TEST(TextLayout, WrapsWordsBreaksLinesAndSplitsWordsLongerThanALine) {
    struct Case {
        const char* text;
        float width;
        std::vector<size_t> glyphsPerLine;
    };
    const Case cases[] = {
        {"aaa bbb ccc", 75, {6, 3}},  // "aaa bbb" is 70 wide; the space at the break vanishes
        {"aaa bbb ccc", 200, {9}},        {"aaa\nbbb", 200, {3, 3}},
        {"abcdefghij", 35, {3, 3, 3, 1}},  // no word breaks: between characters
        {"a\n\nb", 200, {1, 1}},           // the empty line still takes its height
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto g = Layout(c.text, {0, 0, c.width, 100}, TextAnchor::UpperLeft);
        std::vector<float> lines = Lines(g);
        std::vector<size_t> counts;
        for (float y : lines)
            counts.push_back(
                static_cast<size_t>(std::count_if(g.begin(), g.end(), [&](auto& p) { return p.y0 == y; })));
        EXPECT_EQ(counts, c.glyphsPerLine);
        for (const PlacedGlyph& p : g) EXPECT_LE(p.x1, c.width);
    }
    auto blank = Lines(Layout("a\n\nb", {0, 0, 200, 100}, TextAnchor::UpperLeft));
    ASSERT_EQ(blank.size(), 2u);
    EXPECT_FLOAT_EQ(blank[0] - blank[1], 20);
}

TEST(TextLayout, KeepsRunColoursScalesWithSizeAndKerns) {
    FakeFont font;
    const Color gold{1, 0.8f, 0, 1};
    auto g = LayoutText({TextRun{"5", gold}, TextRun{" coins", Color::white()}}, font,
                        TextBox{{0, 0, 500, 50}, TextAnchor::UpperLeft, 20, true});
    ASSERT_EQ(g.size(), 6u);  // the space has no ink
    EXPECT_EQ(g[0].color, gold);
    EXPECT_EQ(g[1].color, Color::white());
    EXPECT_FLOAT_EQ(g[1].x0 - g[0].x0, 40);  // a space and a glyph, each 20 at size 20
    auto av = Layout("AV", {0, 0, 100, 50}, TextAnchor::UpperLeft);
    EXPECT_FLOAT_EQ(av[1].x0 - av[0].x0, 8);
}

TEST(TextLayout, ShowsMissingGlyphsAsQuestionMarks) {
    auto g = Layout(
        "a\xc3\xa9"
        "b",
        {0, 0, 100, 50}, TextAnchor::UpperLeft);
    EXPECT_EQ(g.size(), 3u);
}

TEST(TextLayout, DecodesUtf8AndReplacesMalformedBytes) {
    struct Case {
        const char* text;
        std::vector<uint32_t> codepoints;
    };
    const Case cases[] = {
        {"A\xc3\xa9", {'A', 0xE9}},
        {"\xe2\x82\xac", {0x20AC}},
        {"\xf0\x9f\x99\x82", {0x1F642}},
        {"\xff"
         "a",
         {0xFFFD, 'a'}},
        {"\xc0\xaf", {0xFFFD, 0xFFFD}},              // overlong '/'
        {"\xe2\x82", {0xFFFD, 0xFFFD}},              // cut short
        {"\xed\xa0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // a surrogate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DecodeUtf8(c.text), c.codepoints);
    }
}

}  // namespace
}  // namespace Halvex::App

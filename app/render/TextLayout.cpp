/*
 * Turns coloured text runs into glyph quads placed in a box. LayoutText decodes the runs into one
 * flat character list, splits it at line breaks, has Wrap cut each stretch into lines, then walks
 * the lines from the top, moving a pen along each baseline. Measure and that last walk add up the
 * same scaled advances and kerning, so a change to one needs the same change in the other, or
 * centred and right-aligned lines drift. Lines hold only indices, so the character list must not
 * change once wrapping begins.
 */
#include "app/render/TextLayout.h"

namespace Halvex::App {
namespace {

struct Char {
    uint32_t cp;
    const Glyph* glyph;  // nullptr for a line break or a glyph the font lacks entirely
    // Index of the run the character came from. It only supplies the colour, so kerning and
    // wrapping carry on across run borders.
    size_t run;
};

struct Line {
    size_t begin, end;  // [begin, end) in the character list, trailing spaces excluded
    float width;
};

constexpr uint32_t kReplacement = 0xFFFD;

bool IsSpace(uint32_t cp) { return cp == ' ' || cp == '\t'; }

class Measure {
public:
    Measure(const std::vector<Char>& chars, const GlyphSource& font, float scale)
        : chars_(chars), font_(font), scale_(scale) {}
    // Advance of chars[i] when it follows chars[i - 1] on the same line (`first`: it starts it).
    float Advance(size_t i, bool first) const {
        const Char& c = chars_[i];
        if (!c.glyph) return 0;
        // Looks at the character before, so `first` must be true for index 0.
        float kern = first || !chars_[i - 1].glyph ? 0 : font_.Kerning(chars_[i - 1].cp, c.cp);
        return (c.glyph->advance + kern) * scale_;
    }
    float Width(size_t begin, size_t end) const {
        float w = 0;
        for (size_t i = begin; i < end; ++i) w += Advance(i, i == begin);
        return w;
    }

private:
    const std::vector<Char>& chars_;
    const GlyphSource& font_;
    float scale_;
};

// Breaks [begin, end) (no line breaks inside) into lines no wider than `width`.
void Wrap(const std::vector<Char>& chars, const Measure& m, size_t begin, size_t end, float width, bool wrap,
          std::vector<Line>& lines) {
    auto trimmed = [&](size_t b, size_t e) {
        while (e > b && IsSpace(chars[e - 1].cp)) --e;
        return Line{b, e, m.Width(b, e)};
    };
    if (!wrap || width <= 0) {
        lines.push_back(trimmed(begin, end));
        return;
    }
    size_t lineBegin = begin;
    float x = 0;
    size_t i = begin;
    // Here [lineBegin, i) is accepted and x is its width. With characters 3 wide and a width of
    // 12, "ab cd" accepts "ab" at 6; then 6 + 3 + 6 = 15 is too wide and "cd" starts the next
    // line.
    while (i < end) {
        // The next word and the spaces before it.
        size_t wordBegin = i;
        while (wordBegin < end && IsSpace(chars[wordBegin].cp)) ++wordBegin;
        size_t wordEnd = wordBegin;
        while (wordEnd < end && !IsSpace(chars[wordEnd].cp)) ++wordEnd;
        float spaces = 0;
        for (size_t k = i; k < wordBegin; ++k) spaces += m.Advance(k, k == lineBegin);
        float word = 0;
        for (size_t k = wordBegin; k < wordEnd; ++k) word += m.Advance(k, k == lineBegin && spaces == 0);
        if (lineBegin < wordBegin && x + spaces + word > width && x > 0) {
            // The word goes to a new line; the spaces before it vanish at the break.
            lines.push_back(trimmed(lineBegin, i));
            lineBegin = wordBegin;
            x = 0;
            i = wordBegin;
            continue;
        }
        if (x == 0 && lineBegin == wordBegin && word > width) {
            // Longer than a whole line: break between characters (at least one per line).
            size_t k = wordBegin;
            float w = 0;
            while (k < wordEnd) {
                float a = m.Advance(k, k == lineBegin);
                // The first character is taken even when it alone is too wide, otherwise the loop
                // would never move on. With characters 5 wide and a width of 12, "abcde" gives
                // "ab", "cd" and a rest "e" that the next word may join.
                if (k > lineBegin && w + a > width) break;
                w += a;
                ++k;
            }
            if (k < wordEnd) {
                lines.push_back(Line{lineBegin, k, w});
                lineBegin = k;
                i = k;
                continue;
            }
        }
        x += spaces + word;
        i = wordEnd;
    }
    // Reached for an empty stretch too, so a blank line still takes up its height.
    lines.push_back(trimmed(lineBegin, end));
}

}  // namespace

std::vector<uint32_t> DecodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};  // shorter forms are overlong
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        // The lead byte's high bits give the number of continuation bytes; 0 marks a byte that
        // cannot start a sequence. E2 82 AC has two: 0x2, then 0x82, then 0x20AC.
        int extra = (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : 0;
        bool ok = extra > 0 && i + extra < s.size();
        uint32_t cp = b & (0x3F >> extra);
        for (int k = 1; ok && k <= extra; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            ok = (c >> 6) == 0x2;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Besides overlong forms, this refuses surrogates and values past the end of Unicode.
        ok = ok && cp >= kMin[extra] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        out.push_back(ok ? cp : kReplacement);
        // A bad sequence gives up only its first byte, so a valid character right after it is not
        // swallowed.
        i += ok ? 1 + extra : 1;
    }
    return out;
}

std::vector<PlacedGlyph> LayoutText(const std::vector<engine::TextRun>& runs, const GlyphSource& font,
                                    const TextBox& box) {
    std::vector<PlacedGlyph> out;
    if (box.size <= 0 || font.emSize() <= 0) return out;
    const float scale = box.size / font.emSize();
    const Glyph* fallback = font.Find('?');

    std::vector<Char> chars;
    for (size_t r = 0; r < runs.size(); ++r)
        for (uint32_t cp : DecodeUtf8(runs[r].text)) {
            // Dropped so that "\r\n" counts as one break.
            if (cp == '\r') continue;
            const Glyph* g = cp == '\n' ? nullptr : font.Find(cp);
            if (!g && cp != '\n') g = fallback;
            chars.push_back({cp, g, r});
        }

    Measure measure(chars, font, scale);
    std::vector<Line> lines;
    size_t begin = 0;
    // Running one step past the end closes the last stretch, so even empty text yields one line
    // and lines.size() - 1 below cannot wrap round.
    for (size_t i = 0; i <= chars.size(); ++i)
        if (i == chars.size() || chars[i].cp == '\n') {
            Wrap(chars, measure, begin, i, box.rect.width, box.wrap, lines);
            begin = i + 1;
        }

    const float ascent = font.ascent() * scale, descent = font.descent() * scale;
    const float lineHeight = (font.ascent() - font.descent() + font.lineGap()) * scale;
    // The line gap counts only between lines. Ascent 10, descent -3 and gap 2 give a line height
    // of 15, and three lines make 13 + 2 * 15 = 43.
    const float blockHeight = (ascent - descent) + lineHeight * static_cast<float>(lines.size() - 1);
    const int column = static_cast<int>(box.alignment) % 3, row = static_cast<int>(box.alignment) / 3;
    const engine::Rect& r = box.rect;
    // A block 40 high centred in a box 100 high has its top at 70, leaving 30 on either side; a
    // taller block sticks out equally at both ends.
    float top = row == 0 ? r.yMax() : row == 1 ? r.y + (r.height + blockHeight) * 0.5f : r.y + blockHeight;

    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        float baseline = top - ascent - lineHeight * static_cast<float>(l);
        float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - line.width) * 0.5f : r.xMax() - line.width;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Glyph* g = chars[i].glyph;
            if (!g) continue;
            if (i > line.begin && chars[i - 1].glyph) x += font.Kerning(chars[i - 1].cp, chars[i].cp) * scale;
            // Glyphs without an area, such as a space, get no quad but still move the pen.
            if (g->x1 > g->x0 && g->y1 > g->y0)
                out.push_back({x + g->x0 * scale, baseline + g->y0 * scale, x + g->x1 * scale, baseline + g->y1 * scale,
                               g->u0, g->v0, g->u1, g->v1, runs[chars[i].run].color});
            x += g->advance * scale;
        }
    }
    return out;
}

}  // namespace Halvex::App

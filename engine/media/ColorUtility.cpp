/*
 * Parses a colour from hex digits or a name by packing it into one 32-bit value, red in the top
 * byte and alpha in the lowest, which FromRgba then spreads into floats from 0 to 1. Both forms
 * end in that same step, and the output is written only on success.
 */
#include "engine/media/ColorUtility.h"

#include <cctype>
#include <cstdint>

namespace engine::ColorUtility {
namespace {

struct Named {
    const char* name;
    uint32_t rgba;
};

// Names must be lower case here, since the comparison lowers only the caller's text.
constexpr Named kNames[] = {
    {"aqua", 0x00ffffff},    {"black", 0x000000ff},    {"blue", 0x0000ffff},      {"brown", 0xa52a2aff},
    {"cyan", 0x00ffffff},    {"darkblue", 0x0000a0ff}, {"fuchsia", 0xff00ffff},   {"green", 0x008000ff},
    {"grey", 0x808080ff},    {"gray", 0x808080ff},     {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
    {"magenta", 0xff00ffff}, {"maroon", 0x800000ff},   {"navy", 0x000080ff},      {"olive", 0x808000ff},
    {"orange", 0xffa500ff},  {"purple", 0x800080ff},   {"red", 0xff0000ff},       {"silver", 0xc0c0c0ff},
    {"teal", 0x008080ff},    {"white", 0xffffffff},    {"yellow", 0xffff00ff},
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Color FromRgba(uint32_t v) {
    return {((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f, (v & 0xff) / 255.0f};
}

bool EqualsIgnoreCase(std::string_view a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    // Both strings must end together, so "blu" does not match "blue" and neither does "blues".
    return i == a.size() && !b[i];
}

}  // namespace

bool TryParseHtmlString(std::string_view text, Color& out) {
    if (!text.empty() && text[0] == '#') {
        std::string_view digits = text.substr(1);
        size_t n = digits.size();
        if (n != 3 && n != 4 && n != 6 && n != 8) return false;
        uint32_t v = 0;
        for (char c : digits) {
            int d = HexDigit(c);
            if (d < 0) return false;
            // Short forms repeat each digit: #f80 is #ff8800.
            v = n <= 4 ? (v << 8) | static_cast<uint32_t>(d * 17) : (v << 4) | static_cast<uint32_t>(d);
        }
        // Without alpha digits the colour is opaque: "#f80" has become 0xff8800 by now and turns
        // into 0xff8800ff.
        if (n == 3 || n == 6) v = (v << 8) | 0xff;
        out = FromRgba(v);
        return true;
    }
    for (const Named& c : kNames)
        if (EqualsIgnoreCase(text, c.name)) {
            out = FromRgba(c.rgba);
            return true;
        }
    return false;
}

}  // namespace engine::ColorUtility

/*
 * Splits marked-up text into coloured runs in three steps: find the readable colour tags, pair
 * closing tags with opening ones, then walk the text with a stack of colours. Pairing must finish
 * before any text is emitted, because an opening tag is markup only if a partner follows later.
 */
#include "engine/ui/RichText.h"

#include <cctype>

#include "engine/media/ColorUtility.h"

namespace engine {
namespace {

struct Tag {
    size_t begin = 0, end = 0;  // the tag's characters [begin, end)
    bool open = false;
    Color color;
    bool matched = false;
};

// `prefix` must be in lower case, since only the text is lowered. `at` must not pass the end of
// `s`, or the unsigned subtraction would wrap.
bool StartsWithIgnoreCase(std::string_view s, size_t at, std::string_view prefix) {
    if (s.size() - at < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[at + i])) != prefix[i]) return false;
    return true;
}

// Reads a colour tag starting at text[at] == '<'.
bool ReadTag(std::string_view text, size_t at, Tag& tag) {
    constexpr std::string_view kOpen = "<color=", kClose = "</color>";
    if (StartsWithIgnoreCase(text, at, kClose)) {
        tag = Tag{at, at + kClose.size(), false, Color{}};
        return true;
    }
    if (!StartsWithIgnoreCase(text, at, kOpen)) return false;
    size_t valueAt = at + kOpen.size();
    // Stopping at '<' as well keeps a broken tag from swallowing the next one: in
    // "<color=<color=red>" the first is rejected and the second is read.
    size_t close = text.find_first_of("<>", valueAt);
    if (close == std::string_view::npos || text[close] != '>') return false;
    std::string_view value = text.substr(valueAt, close - valueAt);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    Color c;
    if (!ColorUtility::TryParseHtmlString(value, c)) return false;
    tag = Tag{at, close + 1, true, c};
    return true;
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, bool markup) {
    if (text.empty()) return {};
    if (!markup) return {{std::string(text), baseColor}};
    std::vector<Tag> tags;
    for (size_t i = text.find('<'); i != std::string_view::npos; i = text.find('<', i + 1)) {
        Tag t;
        if (ReadTag(text, i, t)) {
            tags.push_back(t);
            // The loop searches from i + 1, so this resumes right after the tag.
            i = t.end - 1;
        }
    }
    // A closing tag pairs with the nearest opening tag before it that is still unpaired.
    std::vector<size_t> openTags;
    // In "<color=red>a<color=blue>b</color>" the closing tag pairs with blue, and the red tag
    // stays unmatched and is shown as text.
    for (size_t i = 0; i < tags.size(); ++i) {
        if (tags[i].open) {
            openTags.push_back(i);
        } else if (!openTags.empty()) {
            tags[i].matched = tags[openTags.back()].matched = true;
            openTags.pop_back();
        }
    }

    std::vector<TextRun> runs;
    std::vector<Color> colors{baseColor};
    auto append = [&](std::string_view piece) {
        if (piece.empty()) return;
        if (!runs.empty() && runs.back().color == colors.back())
            runs.back().text.append(piece);
        else
            runs.push_back({std::string(piece), colors.back()});
    };
    size_t at = 0;
    for (const Tag& t : tags) {
        // `at` is not moved here, so the characters of an unmatched tag become part of the next
        // piece.
        if (!t.matched) continue;
        append(text.substr(at, t.begin - at));
        if (t.open)
            colors.push_back(t.color);
        else
            colors.pop_back();
        at = t.end;
    }
    append(text.substr(at));
    return runs;
}

}  // namespace engine

/*
 * Keeps a bounded, process-wide list of log lines and mirrors each one to an optional sink. Log,
 * LogWarning and LogError all go through Write, which makes the line printable before the sink or
 * the list sees it. Printable walks the text one UTF-8 sequence at a time and escapes control
 * characters and invalid bytes.
 */
#include "engine/core/Debug.h"

namespace engine::Debug {
namespace {

constexpr size_t kMaxLines = 10000;

struct State {
    std::vector<std::string> lines;
    std::function<void(const std::string&)> sink;
};

State& state() {
    static State s;
    return s;
}

void AppendEscaped(std::string& out, unsigned char byte) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
}

// The length of the valid UTF-8 sequence starting `text`, 0 when it is not one.
size_t Utf8Length(std::string_view text) {
    auto c = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    auto cont = [&](size_t i) { return i < text.size() && (c(i) & 0xC0) == 0x80; };
    unsigned char b = c(0);
    if (b < 0x80) return 1;
    // C0 and C1 are left out because they could only start overlong forms of ASCII.
    if (b >= 0xC2 && b <= 0xDF) return cont(1) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        if (!cont(1) || !cont(2)) return 0;
        if (b == 0xE0 && c(1) < 0xA0) return 0;  // overlong
        if (b == 0xED && c(1) > 0x9F) return 0;  // surrogate
        return 3;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) return 0;
        if (b == 0xF0 && c(1) < 0x90) return 0;  // overlong
        if (b == 0xF4 && c(1) > 0x8F) return 0;  // past U+10FFFF
        return 4;
    }
    return 0;
}

void Write(std::string line) {
    line = Printable(line);
    State& s = state();
    if (s.sink) s.sink(line);
    // Dropping a tenth at a time keeps the costly shift of the vector rare: at 10,000 lines the
    // oldest 1,000 go, leaving 9,001 after the push.
    if (s.lines.size() >= kMaxLines) s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxLines / 10);
    s.lines.push_back(std::move(line));
}

}  // namespace

void Log(const std::string& message) { Write(message); }
void LogWarning(const std::string& message) { Write("Warning: " + message); }
void LogError(const std::string& message) { Write("Error: " + message); }
const std::vector<std::string>& Lines() { return state().lines; }
void Clear() { state().lines.clear(); }
void SetSink(std::function<void(const std::string&)> sink) { state().sink = std::move(sink); }

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        size_t n = Utf8Length(text.substr(i));
        // Only this one byte is escaped, so scanning picks up again at the next byte and a valid
        // character after it survives.
        if (n == 0 || b < 0x20 || b == 0x7F) {
            AppendEscaped(out, b);
            ++i;
        } else if (n == 2 && b == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            // U+009B, stored as c2 9b, comes out as \xc2\x9b, while U+00A0 and above are kept.
            AppendEscaped(out, b);  // a C1 control such as CSI
            AppendEscaped(out, static_cast<unsigned char>(text[i + 1]));
            i += 2;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

}  // namespace engine::Debug

/*
 * Turns date-times into text and back. Format and ParseExact both expand a one-letter format
 * through StandardPattern and have Tokenize split the pattern into fields and literal text. From
 * there FormatTokens writes one piece per token, while ParseToken consumes the input token by
 * token into a Parsed record that Complete checks and turns into a DateTime. The only state that
 * can change is the pointer to the current culture; the name tables are constants used for every
 * culture, so cultures differ only in their patterns.
 */
#include "engine/platform/Culture.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <stdexcept>
#include <vector>

#include "engine/platform/Clock.h"

namespace engine {
namespace {

constexpr std::array<std::string_view, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 7> kDayAbbreviations = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                          "May",       "June",     "July",     "August",
                                                          "September", "October",  "November", "December"};
constexpr std::array<std::string_view, 12> kMonthAbbreviations = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Indexed by half of the day: 0 before noon, 1 from noon on. Complete relies on the same
// numbering.
constexpr std::array<std::string_view, 2> kDesignators = {"AM", "PM"};
constexpr std::string_view kEra = "A.D.";
// A tick is 100 ns, so one second holds 10,000,000 of them: seven decimal digits.
constexpr int kMaxFractionDigits = 7;
constexpr std::string_view kHttpDatePattern = "ddd, dd MMM yyyy HH:mm:ss 'GMT'";

// Null until SetCurrent is called; Current then falls back to en-US, so it works before any
// set-up. Holds a plain pointer, not a copy.
std::atomic<const Culture*> current{nullptr};

// One piece of a custom pattern: a field (letter and repeat count) or literal text.
struct Token {
    char letter = 0;  // 0 for literal text
    int count = 0;
    std::string text;
};

// z and K are absent, so "%z" is rejected in Tokenize just like a bare z.
bool IsFieldLetter(char c) { return std::string_view("dfFghHmMsty").find(c) != std::string_view::npos; }

// False for a malformed pattern: an unclosed quote, a trailing escape, an unsupported field, or
// more fraction digits than a tick holds.
bool Tokenize(std::string_view pattern, std::vector<Token>& tokens) {
    // Adjacent literal characters, quoted or not, are merged into one token; a new one starts only
    // after a field.
    auto literal = [&](char c) {
        if (tokens.empty() || tokens.back().letter != 0) tokens.push_back({});
        tokens.back().text += c;
    };
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        // Makes a field of exactly one letter, whatever follows: "%dd" gives two tokens with count
        // 1, not one with count 2.
        if (c == '%') {
            if (i + 1 == pattern.size() || !IsFieldLetter(pattern[i + 1])) return false;
            tokens.push_back({pattern[++i], 1, {}});
        } else if (IsFieldLetter(c)) {
            size_t end = i;
            while (end < pattern.size() && pattern[end] == c) ++end;
            int count = static_cast<int>(end - i);
            if ((c == 'f' || c == 'F') && count > kMaxFractionDigits) return false;
            tokens.push_back({c, count, {}});
            // The loop's own ++i then lands on the first character after the run.
            i = end - 1;
        } else if (c == '\'' || c == '"') {
            // Only the same kind of quote closes the text, so "'" can stand inside double quotes.
            // A backslash escapes the next character here too, which lets a quote contain its own
            // delimiter.
            size_t j = i + 1;
            for (; j < pattern.size() && pattern[j] != c; ++j) {
                if (pattern[j] == '\\') {
                    if (++j == pattern.size()) return false;
                }
                literal(pattern[j]);
            }
            if (j == pattern.size()) return false;
            i = j;
        } else if (c == '\\') {
            if (++i == pattern.size()) return false;
            // Without this branch a zone field would fall through to the last one and be printed
            // as a plain letter.
            literal(pattern[i]);
        } else if (c == 'z' || c == 'K') {
            return false;
        } else {
            literal(c);
        }
    }
    return true;
}

// Pads with zeros but never cuts: 7 with width 2 gives "07", 2026 with width 2 stays "2026".
// Expects a value that is not negative, since a minus sign would end up behind the padding.
void AppendNumber(std::string& out, int64_t value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
    out += digits;
}

// Expects tokens from Tokenize, which guarantees known letters and at most seven fraction digits.
// Reads the value as it stands, without any conversion by its kind.
std::string FormatTokens(const std::vector<Token>& tokens, const DateTime& value) {
    std::string out;
    const int hour = value.Hour();
    for (const Token& t : tokens) {
        const int n = t.count;
        switch (t.letter) {
            case 0: out += t.text; break;
            case 'd':
                if (n <= 2)
                    AppendNumber(out, value.Day(), n);
                else
                    out += (n == 3 ? kDayAbbreviations : kDayNames)[static_cast<int>(value.DayOfWeek())];
                break;
            case 'M':
                if (n <= 2)
                    AppendNumber(out, value.Month(), n);
                else
                    out += (n == 3 ? kMonthAbbreviations : kMonthNames)[value.Month() - 1];
                break;
            case 'y':
                // For the year 2005, "y" gives 5 and "yy" gives 05; from three letters on the full
                // year is padded, so "yyyyy" gives 02005.
                if (n <= 2)
                    AppendNumber(out, value.Year() % 100, n);
                else
                    AppendNumber(out, value.Year(), n);
                break;
            // A 12-hour clock has no 0: hours 0 and 12 both print as 12, and 13 prints as 1.
            case 'h': AppendNumber(out, hour % 12 == 0 ? 12 : hour % 12, n >= 2 ? 2 : 1); break;
            case 'H': AppendNumber(out, hour, n >= 2 ? 2 : 1); break;
            case 'm': AppendNumber(out, value.Minute(), n >= 2 ? 2 : 1); break;
            case 's': AppendNumber(out, value.Second(), n >= 2 ? 2 : 1); break;
            case 'f':
            case 'F': {
                int64_t fraction = value.Ticks() % TimeSpan::TicksPerSecond;
                // Drops the digits beyond n by truncation, so a fraction never rounds up into the
                // next second. 0.25 s is 2,500,000 ticks; with n = 3 four divisions leave 250,
                // printed as "250" for fff and "25" for FFF.
                for (int i = n; i < kMaxFractionDigits; ++i) fraction /= 10;
                std::string digits;
                AppendNumber(digits, fraction, n);
                if (t.letter == 'F') {
                    while (!digits.empty() && digits.back() == '0') digits.pop_back();
                    // A fraction that vanishes takes its decimal point with it.
                    if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += digits;
                break;
            }
            case 't': {
                std::string_view designator = kDesignators[hour < 12 ? 0 : 1];
                out += n == 1 ? designator.substr(0, 1) : designator;
                break;
            }
            case 'g': out += kEra; break;
        }
    }
    return out;
}

// The size check also covers input that ends early: callers pass a substr, which comes out shorter
// than the name. The casts are needed because tolower is undefined for negative char values.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// The index of the longest name that `text` starts with (case ignored), or -1.
template <size_t N>
int MatchName(std::string_view text, size_t& pos, const std::array<std::string_view, N>& names) {
    int best = -1;
    for (size_t i = 0; i < N; ++i) {
        std::string_view name = names[i];
        if (EqualsIgnoreCase(text.substr(pos, name.size()), name) && (best < 0 || name.size() > names[best].size())) {
            best = static_cast<int>(i);
        }
    }
    if (best >= 0) pos += names[best].size();
    return best;
}

// Reads greedily up to maxDigits, so adjacent fields depend on the limit: "yyyyMMdd" splits
// "20261222" into 2026, 12 and 22. On failure pos may already have moved, which is harmless as the
// whole parse is then given up.
bool ReadDigits(std::string_view text, size_t& pos, int minDigits, int maxDigits, int64_t& value) {
    int count = 0;
    value = 0;
    while (count < maxDigits && pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        // Saturates: a number this long is no valid field anyway, and must not overflow.
        if (value < 100'000'000'000) value = value * 10 + (text[pos] - '0');
        ++pos;
        ++count;
    }
    return count >= minDigits;
}

// What parsing found so far; -1 means not given.
struct Parsed {
    int64_t year = -1, month = -1, day = -1, hour = -1, minute = -1, second = -1;
    int64_t fraction = -1;  // in ticks
    int64_t dayOfWeek = -1, designator = -1;
    bool twoDigitYear = false;

    // Stores a field, or checks it against an earlier one: a pattern with the day twice accepts "5
    // 05" but not "5 06". Values must not be negative, because -1 marks an empty slot.
    static bool Put(int64_t& slot, int64_t value) {
        if (slot != -1 && slot != value) return false;
        slot = value;
        return true;
    }
};

// Matches one token at pos and advances past it; false ends the parse. Only hours, minutes and
// seconds are range-checked here. Day, month and year numbers are left to TryCreate in Complete,
// as a valid day depends on the other two.
bool ParseToken(const Token& t, std::string_view text, size_t& pos, Parsed& p) {
    const int n = t.count;
    int64_t v = 0;
    // d, M, h, H, m, s: one token letter reads one or two digits, more letters exactly two.
    auto number = [&](int64_t& slot, int count) {
        return ReadDigits(text, pos, count == 1 ? 1 : 2, 2, v) && Parsed::Put(slot, v);
    };
    switch (t.letter) {
        case 0:
            // A text that ends early yields a shorter substr and so fails the comparison.
            if (text.substr(pos, t.text.size()) != t.text) return false;
            pos += t.text.size();
            return true;
        case 'd':
            if (n <= 2) return number(p.day, n);
            v = MatchName(text, pos, n == 3 ? kDayAbbreviations : kDayNames);
            return v >= 0 && Parsed::Put(p.dayOfWeek, v);
        case 'M':
            if (n <= 2) return number(p.month, n);
            v = MatchName(text, pos, n == 3 ? kMonthAbbreviations : kMonthNames);
            // The table counts from 0, months from 1.
            return v >= 0 && Parsed::Put(p.month, v + 1);
        case 'y':
            // Only noted here; Complete picks the century once all tokens are read.
            p.twoDigitYear = p.twoDigitYear || n <= 2;
            return ReadDigits(text, pos, n == 1 ? 1 : n, n == 1 ? 2 : n, v) && Parsed::Put(p.year, v);
        case 'h': return number(p.hour, n) && v <= 12;
        case 'H': return number(p.hour, n) && v <= 23;
        case 'm': return number(p.minute, n) && v <= 59;
        case 's': return number(p.second, n) && v <= 59;
        case 'f':
        case 'F': {
            size_t start = pos;
            // f needs exactly n digits, while F takes from none up to n, matching the zeros that
            // formatting drops.
            if (!ReadDigits(text, pos, t.letter == 'f' ? n : 0, n, v)) return false;
            // Scales to ticks by the digits actually read: "25" becomes 25 * 10^5 = 2,500,000
            // ticks, a quarter of a second.
            for (size_t i = pos - start; i < kMaxFractionDigits; ++i) v *= 10;
            return Parsed::Put(p.fraction, v);
        }
        case 't': {
            int found = -1;
            for (int i = 0; i < 2 && found < 0; ++i) {
                std::string_view designator = n == 1 ? kDesignators[i].substr(0, 1) : kDesignators[i];
                if (EqualsIgnoreCase(text.substr(pos, designator.size()), designator)) {
                    found = i;
                    pos += designator.size();
                }
            }
            return found >= 0 && Parsed::Put(p.designator, found);
        }
        case 'g':
            // The era is consumed but not recorded, as it does not change the date.
            for (std::string_view era : {kEra, std::string_view("AD")}) {
                if (EqualsIgnoreCase(text.substr(pos, era.size()), era)) {
                    pos += era.size();
                    return true;
                }
            }
            return false;
    }
    return false;
}

// Fills in what the pattern left out and validates the whole. The AM/PM step must come first,
// while a missing hour is still -1 and can be told from a parsed 0.
std::optional<DateTime> Complete(Parsed p) {
    if (p.designator == 0) {
        if (p.hour > 12) return std::nullopt;
        // 12 AM is midnight.
        if (p.hour == 12) p.hour = 0;
    } else if (p.designator == 1) {
        // 3 PM becomes 15 and 12 PM stays 12. PM without an hour means noon.
        if (p.hour < 12) p.hour = p.hour < 0 ? 12 : p.hour + 12;
    }
    // 49 becomes 2049, 50 becomes 1950.
    if (p.twoDigitYear && p.year >= 0 && p.year < 100) p.year += p.year <= 49 ? 2000 : 1900;
    if (p.year < 0 && p.month < 0 && p.day < 0) {
        // One reading of the clock supplies all three parts, so they cannot straddle midnight.
        DateTime today = Clock::Now();
        p.year = today.Year();
        p.month = today.Month();
        p.day = today.Day();
    } else {
        // The current year decides whether "February 29" without a year is accepted: outside a
        // leap year TryCreate rejects it.
        if (p.year < 0) p.year = Clock::Now().Year();
        if (p.month < 0) p.month = 1;
        if (p.day < 0) p.day = 1;
    }
    auto orZero = [](int64_t v) { return static_cast<int>(v < 0 ? 0 : v); };
    // The year may have up to twelve digits, and narrowing it to int could wrap into a valid one:
    // 4,294,969,322 would become 2026. Capping at 10,000 keeps it invalid, so TryCreate refuses
    // it.
    std::optional<DateTime> date =
        DateTime::TryCreate(static_cast<int>(std::min<int64_t>(p.year, 10'000)), static_cast<int>(p.month),
                            static_cast<int>(p.day), orZero(p.hour), orZero(p.minute), orZero(p.second));
    if (!date) return std::nullopt;
    if (p.dayOfWeek >= 0 && static_cast<int64_t>(date->DayOfWeek()) != p.dayOfWeek) return std::nullopt;
    // Cannot pass the end of the calendar: the fraction is below one second, and the last second
    // of 9999 still has room for it.
    return p.fraction > 0 ? date->AddTicks(p.fraction) : date;
}

}  // namespace

// All seven parameters are strings, so swapping two patterns compiles without complaint; keep the
// order in step with the calls below.
Culture::Culture(std::string name, std::string shortDate, std::string longDate, std::string shortTime,
                 std::string longTime, std::string monthDay, std::string yearMonth)
    : name_(std::move(name)),
      shortDate_(std::move(shortDate)),
      longDate_(std::move(longDate)),
      shortTime_(std::move(shortTime)),
      longTime_(std::move(longTime)),
      monthDay_(std::move(monthDay)),
      yearMonth_(std::move(yearMonth)) {}

// Built on first use and kept until the program ends, so the reference may be stored, as
// SetCurrent does.
const Culture& Culture::Invariant() {
    static const Culture culture("", "MM/dd/yyyy", "dddd, dd MMMM yyyy", "HH:mm", "HH:mm:ss", "MMMM dd", "yyyy MMMM");
    return culture;
}

const Culture& Culture::EnglishUnitedStates() {
    static const Culture culture("en-US", "M/d/yyyy", "dddd, MMMM d, yyyy", "h:mm tt", "h:mm:ss tt", "MMMM d",
                                 "MMMM yyyy");
    return culture;
}

const Culture& Culture::Current() {
    const Culture* culture = current.load();
    return culture != nullptr ? *culture : EnglishUnitedStates();
}

// Keeps the address only, so the culture must outlive every later call of Current.
void Culture::SetCurrent(const Culture& culture) { current.store(&culture); }

std::optional<std::string> Culture::StandardPattern(char format) const {
    switch (format) {
        case 'd': return shortDate_;
        case 'D': return longDate_;
        case 't': return shortTime_;
        case 'T': return longTime_;
        // The combined formats are built from the culture's own parts, so a changed short date
        // pattern changes "g" and "G" as well.
        case 'g': return shortDate_ + " " + shortTime_;
        case 'G': return shortDate_ + " " + longTime_;
        case 'f': return longDate_ + " " + shortTime_;
        case 'F': return longDate_ + " " + longTime_;
        case 'M':
        case 'm': return monthDay_;
        case 'Y':
        case 'y': return yearMonth_;
        // Separators are quoted here to make them fixed text. The Z of "u" is literal too:
        // formatting adds it without converting the value to universal time.
        case 's': return std::string("yyyy'-'MM'-'dd'T'HH':'mm':'ss");
        case 'u': return std::string("yyyy'-'MM'-'dd HH':'mm':'ss'Z'");
        case 'R':
        case 'r': return std::string(kHttpDatePattern);
    }
    return std::nullopt;
}

std::string Culture::Format(const DateTime& value, std::string_view format) const {
    // An empty format means "G" here, whereas ParseExact refuses one.
    std::string pattern(format.empty() ? "G" : format);
    if (pattern.size() == 1) {
        std::optional<std::string> standard = StandardPattern(pattern[0]);
        if (!standard) throw std::invalid_argument("unknown standard date format '" + pattern + "'");
        pattern = *standard;
    }
    std::vector<Token> tokens;
    if (!Tokenize(pattern, tokens)) throw std::invalid_argument("malformed date pattern '" + pattern + "'");
    return FormatTokens(tokens, value);
}

std::optional<DateTime> Culture::ParseExact(std::string_view text, std::string_view format) const {
    std::string pattern(format);
    if (pattern.size() == 1) {
        std::optional<std::string> standard = StandardPattern(pattern[0]);
        if (!standard) return std::nullopt;
        pattern = *standard;
    }
    std::vector<Token> tokens;
    if (pattern.empty() || !Tokenize(pattern, tokens)) return std::nullopt;
    Parsed parsed;
    size_t pos = 0;
    for (const Token& token : tokens) {
        if (!ParseToken(token, text, pos, parsed)) return std::nullopt;
    }
    // Text left over after the last token is an error, trailing spaces included.
    if (pos != text.size()) return std::nullopt;
    return Complete(parsed);
}

std::optional<DateTime> ParseHttpDate(std::string_view text) {
    std::optional<DateTime> value = Culture::Invariant().ParseExact(text, kHttpDatePattern);
    if (!value) return std::nullopt;
    // Relabels the value without shifting it: GMT in the text already says that the digits are
    // universal time.
    return DateTime::SpecifyKind(*value, DateTimeKind::Utc);
}

// Writes the digits as they are and appends GMT, so a local value must go through ToUniversalTime
// first.
std::string FormatHttpDate(const DateTime& utc) { return Culture::Invariant().Format(utc, kHttpDatePattern); }

}  // namespace engine

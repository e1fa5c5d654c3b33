#pragma once
// Date formatting and exact parsing by culture, with .NET's format language.
//
// Two cultures exist: the invariant culture and en-US, which is the current culture unless
// changed. Both use English day and month names, "/" between date parts and ":" between time
// parts; they differ in their patterns:
//
//   standard format       en-US                  invariant
//   "d" short date        M/d/yyyy               MM/dd/yyyy
//   "D" long date         dddd, MMMM d, yyyy     dddd, dd MMMM yyyy
//   "t" short time        h:mm tt                HH:mm
//   "T" long time         h:mm:ss tt             HH:mm:ss
//   "g" / "G"             short date + " " + short / long time
//   "f" / "F"             long date + " " + short / long time
//   "M" / "m" month day   MMMM d                 MMMM dd
//   "Y" / "y" year month  MMMM yyyy              yyyy MMMM
//   "s", "u", "R" / "r"   sortable, universal sortable and RFC 1123, the same in every culture
//
// A format of one character is a standard format; a longer one (or "%c") is a custom pattern of
// fields: d dd (day), ddd dddd (day name), M MM (month), MMM MMMM (month name), y yy (year mod
// 100), yyy yyyy... (year, zero-padded to the count), h hh (1-12), H HH (0-23), m mm, s ss,
// f..fffffff (fraction, exact digits), F..FFFFFFF (fraction, trailing zeros dropped), t tt (AM/PM),
// g (era); ':' and '/' stand for the culture's separators, 'quoted' or "quoted" text and \c are
// literal, every other character stands for itself. Time zone fields (z, K) are not supported.
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/DateTime.h"

namespace engine {

class Culture {
public:
    static const Culture& Invariant();
    static const Culture& EnglishUnitedStates();
    static const Culture& Current();
    // `culture` is one of the cultures above. Called at start-up from the main thread.
    static void SetCurrent(const Culture& culture);

    // "" for the invariant culture, "en-US".
    const std::string& Name() const { return name_; }
    const std::string& ShortDatePattern() const { return shortDate_; }
    const std::string& LongTimePattern() const { return longTime_; }

    // Throws std::invalid_argument for an unknown standard format or a malformed pattern.
    std::string Format(const DateTime& value, std::string_view format) const;

    // Parses `text` that matches `format` exactly, as .NET's ParseExact without styles: every
    // character must be consumed and no whitespace is skipped; "d", "M", "h", "H", "m", "s" take
    // one or two digits, their doubled forms exactly two, "yyyy" exactly four; names match without
    // regard to case; a field given twice must agree; a parsed day name must be the date's day of
    // the week; the date must exist (no Feb 30). Missing time fields are 0; a pattern without any
    // date field takes today's date from Clock, one with a year but no month or day takes January
    // or the 1st. Two-digit years fall in 1950..2049. The result is Unspecified. A malformed
    // format gives nullopt as well.
    std::optional<DateTime> ParseExact(std::string_view text, std::string_view format) const;

private:
    Culture(std::string name, std::string shortDate, std::string longDate, std::string shortTime, std::string longTime,
            std::string monthDay, std::string yearMonth);

    // A one-letter standard format as a custom pattern.
    std::optional<std::string> StandardPattern(char format) const;

    std::string name_;
    std::string shortDate_;
    std::string longDate_;
    std::string shortTime_;
    std::string longTime_;
    std::string monthDay_;
    std::string yearMonth_;
};

// The HTTP date of RFC 7231 ("Tue, 22 Dec 2026 21:11:07 GMT"), parsed exactly with the invariant
// pattern "ddd, dd MMM yyyy HH:mm:ss 'GMT'"; the result is universal time (Kind Utc).
std::optional<DateTime> ParseHttpDate(std::string_view text);
// The same pattern, for a value already in universal time.
std::string FormatHttpDate(const DateTime& utc);

}  // namespace engine

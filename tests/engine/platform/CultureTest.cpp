/*
 * Checks how dates are written and read under the en-US and invariant cultures, and the strict
 * date form used in HTTP headers. One letter picks a standard format, whose pattern may differ by
 * culture; longer text is a custom pattern. Formatting and exact parsing work from the same
 * patterns, so most of the standard formats are also sent through both and compared. The current
 * culture and the Clock are shared state: a test that changes either sets it back before it ends.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "PlatformTestSupport.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Culture.h"

namespace engine::test {
namespace {

const Culture& EnUs() { return Culture::EnglishUnitedStates(); }
const Culture& Inv() { return Culture::Invariant(); }

TEST(Culture, ShortDatePatternDependsOnTheCulture) {
    DateTime date(2026, 3, 1, 14, 5, 9);
    // Compares addresses: the current culture is the very object that EnglishUnitedStates returns,
    // not an equal copy.
    EXPECT_EQ(&Culture::Current(), &EnUs()) << "en-US is current by default";
    EXPECT_EQ(EnUs().ShortDatePattern(), "M/d/yyyy");
    EXPECT_EQ(Inv().ShortDatePattern(), "MM/dd/yyyy");
    EXPECT_EQ(date.ToString("d"), "3/1/2026");
    EXPECT_EQ(date.ToString("d", Inv()), "03/01/2026");
    EXPECT_EQ(DateTime(2026, 12, 22).ToString("d"), "12/22/2026");

    Culture::SetCurrent(Inv());
    EXPECT_EQ(date.ToString("d"), "03/01/2026");
    // Later tests call ToString without naming a culture and expect en-US text.
    Culture::SetCurrent(EnUs());
}

TEST(Culture, StandardFormats) {
    DateTime value(2026, 3, 1, 14, 5, 9, 70, DateTimeKind::Utc);
    struct Case {
        const char* format;
        std::string enUs, invariant;
    };
    // The formats s, u and R read the same in both columns because their patterns are fixed; the
    // others follow the culture in names, order or clock.
    const Case cases[] = {
        {"D", "Sunday, March 1, 2026", "Sunday, 01 March 2026"},
        {"t", "2:05 PM", "14:05"},
        {"T", "2:05:09 PM", "14:05:09"},
        {"g", "3/1/2026 2:05 PM", "03/01/2026 14:05"},
        {"G", "3/1/2026 2:05:09 PM", "03/01/2026 14:05:09"},
        {"f", "Sunday, March 1, 2026 2:05 PM", "Sunday, 01 March 2026 14:05"},
        {"F", "Sunday, March 1, 2026 2:05:09 PM", "Sunday, 01 March 2026 14:05:09"},
        {"M", "March 1", "March 01"},
        {"Y", "March 2026", "2026 March"},
        {"s", "2026-03-01T14:05:09", "2026-03-01T14:05:09"},
        {"u", "2026-03-01 14:05:09Z", "2026-03-01 14:05:09Z"},
        {"R", "Sun, 01 Mar 2026 14:05:09 GMT", "Sun, 01 Mar 2026 14:05:09 GMT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(EnUs().Format(value, c.format), c.enUs);
        EXPECT_EQ(Inv().Format(value, c.format), c.invariant);
    }
    EXPECT_EQ(value.ToString(), "3/1/2026 2:05:09 PM");
    // On a 12-hour clock the hour after midnight is written as 12, not 0.
    EXPECT_EQ(DateTime(2026, 3, 1, 0, 7, 0).ToString("T"), "12:07:00 AM");
    EXPECT_THROW(value.ToString("Q"), std::invalid_argument);
}

TEST(Culture, CustomPatterns) {
    // 1,230,400 ticks are 0.12304 seconds. Fractions are cut, not rounded: f gives 1, ff gives 12
    // and all seven digits give 1230400. The capital F also drops trailing zeros, so FFFF turns
    // 1230 into 123.
    DateTime value = DateTime(2009, 6, 5, 8, 4, 3).AddTicks(1'230'400);
    struct Case {
        const char* pattern;
        const char* expected;
    };
    // The percent sign makes a single letter a custom pattern: "%d" is the day number, where "d"
    // alone would be the short date.
    const Case cases[] = {
        {"%d", "5"},
        {"dd/MM/yy", "05/06/09"},
        {"ddd dddd MMM MMMM", "Fri Friday Jun June"},
        {"y yyy yyyyy", "9 2009 02009"},
        {"h hh H HH m mm s ss", "8 08 8 08 4 04 3 03"},
        {"t tt", "A AM"},
        {"f ff fffffff", "1 12 1230400"},
        {"ss.FFF|ss.F|ss.FFFF", "03.123|03.1|03.123"},
        {"'yyyy' \"MM\" \\d %M g", "yyyy MM d 6 A.D."},
        {"HH:mm @ #", "08:04 @ #"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(Inv().Format(value, c.pattern), c.expected);
    }
    EXPECT_EQ(Inv().Format(DateTime(2009, 6, 5, 8, 4, 3), "ss.FFF"), "03") << "an empty fraction drops its point";
    // These are an unclosed quote, a backslash with nothing after it, a percent sign without a
    // letter, one fraction digit too many, and the zone letters, which are refused.
    for (const char* bad : {"'open", "dd\\", "%", "%%", "ffffffff", "HH zzz", "K"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Inv().Format(value, bad), std::invalid_argument);
    }
}

TEST(Culture, ParseExactAcceptsOnlyTextMatchingThePattern) {
    struct Case {
        const char* text;
        const char* pattern;
        // Empty when the text must be refused. A faulty pattern also ends up here: ParseExact
        // returns nothing where Format throws.
        std::optional<DateTime> expected;
    };
    // A single M or d takes one or two digits, the doubled form exactly two, and yyyy exactly
    // four. Two-digit years up to 49 fall in the 2000s and from 50 in the 1900s. The f digits must
    // all be there, while F digits may be fewer or none. A weekday, an AM or PM mark or a repeated
    // field must agree with the rest: "1 2 2026 3" gives two different days and fails.
    const Case cases[] = {
        {"3/1/2026", "d", DateTime(2026, 3, 1)},
        {"12/22/2026", "d", DateTime(2026, 12, 22)},
        {"03/01/2026", "M/d/yyyy", DateTime(2026, 3, 1)},
        {"3/1/26", "M/d/yyyy", std::nullopt},
        {"3/1/02026", "M/d/yyyy", std::nullopt},
        {"123/1/2026", "M/d/yyyy", std::nullopt},
        {"3/1/2026 ", "M/d/yyyy", std::nullopt},
        {" 3/1/2026", "M/d/yyyy", std::nullopt},
        {"3-1-2026", "M/d/yyyy", std::nullopt},
        {"2/30/2026", "M/d/yyyy", std::nullopt},
        {"3/1/2026", "MM/dd/yyyy", std::nullopt},
        {"03/01/2026", "MM/dd/yyyy", DateTime(2026, 3, 1)},
        {"1/2/49", "M/d/yy", DateTime(2049, 1, 2)},
        {"1/2/50", "M/d/yy", DateTime(1950, 1, 2)},
        {"12:00 am 2026-03-01", "hh:mm tt yyyy-MM-dd", DateTime(2026, 3, 1)},
        {"12:00 PM 2026-03-01", "hh:mm tt yyyy-MM-dd", DateTime(2026, 3, 1, 12, 0, 0)},
        {"13:00 PM 2026-03-01", "HH:mm tt yyyy-MM-dd", DateTime(2026, 3, 1, 13, 0, 0)},
        {"13:00 AM 2026-03-01", "HH:mm tt yyyy-MM-dd", std::nullopt},
        {"13:00 2026-03-01", "hh:mm yyyy-MM-dd", std::nullopt},
        {"24:00 2026-03-01", "HH:mm yyyy-MM-dd", std::nullopt},
        {"2026-03-01 10:00:00.1234567", "yyyy-MM-dd HH:mm:ss.fffffff",
         DateTime(2026, 3, 1, 10, 0, 0).AddTicks(1'234'567)},
        {"2026-03-01 10:00:00.12", "yyyy-MM-dd HH:mm:ss.fff", std::nullopt},
        {"2026-03-01 10:00:00.12", "yyyy-MM-dd HH:mm:ss.FFF",
         DateTime(2026, 3, 1, 10, 0, 0, 120, DateTimeKind::Unspecified)},
        {"2026-03-01 10:00:00.", "yyyy-MM-dd HH:mm:ss.FFF", DateTime(2026, 3, 1, 10, 0, 0)},
        {"Sunday, MARCH 1, 2026", "D", DateTime(2026, 3, 1)},
        {"Monday, March 1, 2026", "D", std::nullopt},
        {"2026", "yyyy", DateTime(2026, 1, 1)},
        {"1 1 2026", "d M yyyy", DateTime(2026, 1, 1)},
        {"1 2 2026 3", "d M yyyy d", std::nullopt},
        {"1 2 2026 1", "d M yyyy d", DateTime(2026, 2, 1)},
        {"x", "'open", std::nullopt},
        {"x", "Q", std::nullopt},
        {"", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " ~ " + c.pattern);
        std::optional<DateTime> parsed = EnUs().ParseExact(c.text, c.pattern);
        // Stops the test on a mismatch, so that the expected value is not read below when there is
        // none.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value());
        if (parsed) {
            EXPECT_EQ(*parsed, *c.expected);
            EXPECT_EQ(parsed->Kind(), DateTimeKind::Unspecified);
        }
    }
}

TEST(Culture, TimeOnlyPatternTakesTodayFromTheClock) {
    std::optional<DateTime> start = Clock::ParseStartTime("2026-03-01T10:00:00");
    ASSERT_TRUE(start);
    // Fixes today as 1 March 2026, which is where a pattern without any date field takes its date
    // from. A pattern with only a year does not do this: "2026" above gives 1 January.
    Clock::UseFixedStart(*start, nullptr);
    EXPECT_EQ(EnUs().ParseExact("2:05:09 PM", "T"), DateTime(2026, 3, 1, 14, 5, 9));
    EXPECT_EQ(Inv().ParseExact("14:05", "t"), DateTime(2026, 3, 1, 14, 5, 0));
    Clock::UseSystemTime();
}

TEST(Culture, FormattedDatesParseBack) {
    // The value has no milliseconds, since none of these formats writes them and they would be
    // lost on the way back.
    DateTime value(2026, 11, 7, 21, 3, 4);
    for (const Culture* culture : {&EnUs(), &Inv()}) {
        for (const char* format : {"d", "D", "G", "F", "s", "u", "R"}) {
            SCOPED_TRACE(culture->Name() + " " + format);
            // The two date formats leave out the time, so their text reads back as midnight of
            // that day.
            bool dateOnly = format[0] == 'd' || format[0] == 'D';
            EXPECT_EQ(culture->ParseExact(culture->Format(value, format), format), dateOnly ? value.Date() : value);
        }
    }
}

TEST(HttpDate, ParsesTheImfFixdateAsUniversalTime) {
    std::optional<DateTime> date = ParseHttpDate("Tue, 22 Dec 2026 21:11:07 GMT");
    ASSERT_TRUE(date);
    EXPECT_EQ(*date, DateTime(2026, 12, 22, 21, 11, 7));
    EXPECT_EQ(date->Kind(), DateTimeKind::Utc);
    EXPECT_EQ(FormatHttpDate(*date), "Tue, 22 Dec 2026 21:11:07 GMT");

    // The zone changes only after parsing, and the same UTC value now converts to two hours later.
    ScopedEnv tz("TZ", "HVX-2");
    EXPECT_EQ(date->ToLocalTime(), DateTime(2026, 12, 22, 23, 11, 7));
}

TEST(HttpDate, RejectsAnythingButTheExactForm) {
    struct Case {
        const char* text;
        bool valid;
    };
    // Names of days and months match in any case, but GMT must be in capitals. Numbers keep their
    // full width, the weekday must fit the date, and neither the older header forms nor second 60
    // are accepted.
    const Case cases[] = {
        {"Tue, 22 Dec 2026 21:11:07 GMT", true},      {"Sun, 06 Nov 1994 08:49:37 GMT", true},
        {"Thu, 29 Feb 2024 00:00:00 GMT", true},      {"Fri, 31 Dec 9999 23:59:59 GMT", true},
        {"tue, 22 DEC 2026 21:11:07 GMT", true},   // names match without case, as in .NET
        {"Wed, 22 Dec 2026 21:11:07 GMT", false},  // 22 Dec 2026 is a Tuesday
        {"Tuesday, 22 Dec 2026 21:11:07 GMT", false}, {"Tue, 22 December 2026 21:11:07 GMT", false},
        {"Tue, 2 Dec 2026 21:11:07 GMT", false},      {"Tue, 22 Dec 26 21:11:07 GMT", false},
        {"Tue, 22 Dec 02026 21:11:07 GMT", false},    {"Tue, 22 Dec 2026 1:11:07 GMT", false},
        {"Tue, 22 Dec 2026 21:11:7 GMT", false},      {"Tue,  22 Dec 2026 21:11:07 GMT", false},
        {"Tue, 22 Dec 2026 21:11:07  GMT", false},    {" Tue, 22 Dec 2026 21:11:07 GMT", false},
        {"Tue, 22 Dec 2026 21:11:07 GMT ", false},    {"Tue, 22 Dec 2026 21:11:07 GMTx", false},
        {"Tue, 22 Dec 2026 21:11:07 gmt", false},     {"Tue, 22 Dec 2026 21:11:07 UTC", false},
        {"Tue, 22 Dec 2026 21:11:07 +0000", false},   {"Tue, 22 Dec 2026 21:11:07", false},
        {"Tue 22 Dec 2026 21:11:07 GMT", false},      {"Tue, 22-Dec-2026 21:11:07 GMT", false},
        {"Tuesday, 22-Dec-26 21:11:07 GMT", false},   {"Tue Dec 22 21:11:07 2026", false},
        {"Mon, 30 Feb 2026 00:00:00 GMT", false},     {"Thu, 29 Feb 2025 00:00:00 GMT", false},
        {"Tue, 00 Dec 2026 21:11:07 GMT", false},     {"Tue, 22 Dec 0000 21:11:07 GMT", false},
        {"Tue, 22 Dec 2026 24:00:00 GMT", false},     {"Tue, 22 Dec 2026 23:60:00 GMT", false},
        {"Tue, 22 Dec 2026 23:59:60 GMT", false},     {"Tue, 22 Dec 2026 2a:11:07 GMT", false},
        {"Tue, 22 Dec 2026 21:11:07 GMT\n", false},   {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseHttpDate(c.text).has_value(), c.valid);
    }
    // The date is 29 characters long, so a length of 30 takes in the zero byte after it. The
    // length has to be given, because a view made from the pointer alone would end before that
    // byte and be accepted.
    EXPECT_FALSE(ParseHttpDate(std::string_view("Tue, 22 Dec 2026 21:11:07 GMT\0", 30)));
}

}  // namespace
}  // namespace engine::test

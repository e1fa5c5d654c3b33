/*
 * Checks the engine's date type and the clock built on it. Dates are counts of 100-nanosecond
 * ticks from the start of year 1 plus a kind (local, UTC or unspecified), and the tests take them
 * to calendar fields, through arithmetic and between time zones. The Clock is shared by the whole
 * process and runs on system time or from a fixed start that game seconds push forward. A test
 * that fixes it must switch it back, and time zones are set through ScopedEnv objects that last as
 * long as their block.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "PlatformTestSupport.h"
#include "engine/platform/Clock.h"

namespace engine::test {
namespace {

TEST(DateTime, CountsTicksFromYearOne) {
    DateTime value(2026, 3, 1, 10, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(value.Ticks(), 639'079'200'000'000'000 + 10 * TimeSpan::TicksPerHour);
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    // A millisecond has 10,000 ticks, so 9999 more after the last millisecond of year 9999 give
    // the largest value there is.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999, DateTimeKind::Utc).AddTicks(9999).Ticks(), DateTime::MaxTicks);
    EXPECT_EQ(value.Kind(), DateTimeKind::Local);

    DateTime back(value.Ticks());
    EXPECT_EQ(back.Year(), 2026);
    EXPECT_EQ(back.Month(), 3);
    EXPECT_EQ(back.Day(), 1);
    EXPECT_EQ(back.Hour(), 10);
    EXPECT_EQ(back.DayOfWeek(), DayOfWeek::Sunday);
    // 31 days of January, 28 of February and 1 of March make 60.
    EXPECT_EQ(back.DayOfYear(), 60);
}

TEST(DateTime, CalendarRulesHoldAcrossTheRange) {
    struct Case {
        int year, month, day;
        DayOfWeek dayOfWeek;
        int dayOfYear;
    };
    // The dates sit where the leap rule shows. 1900 is not a leap year, so 1 March is its day 60;
    // in 1600 and 2000, both divisible by 400, day 60 is 29 February.
    const Case cases[] = {
        {1, 1, 1, DayOfWeek::Monday, 1},        {1600, 2, 29, DayOfWeek::Tuesday, 60},
        {1900, 3, 1, DayOfWeek::Thursday, 60},  {2000, 2, 29, DayOfWeek::Tuesday, 60},
        {2024, 2, 29, DayOfWeek::Thursday, 60}, {2026, 12, 22, DayOfWeek::Tuesday, 356},
        {9999, 12, 31, DayOfWeek::Friday, 365},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
        // The last second of the day would expose any rounding that spills over into the next
        // date.
        DateTime value(c.year, c.month, c.day, 23, 59, 59);
        DateTime round(value.Ticks());
        EXPECT_EQ(round.Year(), c.year);
        EXPECT_EQ(round.Month(), c.month);
        EXPECT_EQ(round.Day(), c.day);
        EXPECT_EQ(round.DayOfWeek(), c.dayOfWeek);
        EXPECT_EQ(round.DayOfYear(), c.dayOfYear);
    }
    EXPECT_FALSE(DateTime::TryCreate(1900, 2, 29));
    EXPECT_FALSE(DateTime::TryCreate(2026, 2, 29));
    EXPECT_FALSE(DateTime::TryCreate(2026, 4, 31));
    EXPECT_FALSE(DateTime::TryCreate(0, 1, 1));
    EXPECT_FALSE(DateTime::TryCreate(10000, 1, 1));
    EXPECT_FALSE(DateTime::TryCreate(2026, 1, 1, 24));
    // TryCreate answers an impossible date with an empty result, while the constructor throws.
    EXPECT_THROW(DateTime(2019, 9, 31), std::out_of_range);
}

TEST(DateTime, ArithmeticAndComparison) {
    DateTime start(2026, 2, 28, 23, 59, 30, DateTimeKind::Utc);
    // 23:59:30 plus 45.5 seconds is 00:00:15.5 on the next day, which is 1 March because 2026 is
    // not a leap year.
    DateTime later = start.AddSeconds(45.5);
    EXPECT_EQ(later.Month(), 3);
    EXPECT_EQ(later.Day(), 1);
    EXPECT_EQ(later.Second(), 15);
    EXPECT_EQ(later.Millisecond(), 500);
    EXPECT_EQ(later.Kind(), DateTimeKind::Utc);
    EXPECT_DOUBLE_EQ((later - start).TotalSeconds(), 45.5);
    EXPECT_DOUBLE_EQ((start - later).TotalSeconds(), -45.5);
    EXPECT_LT(start, later);
    // Equality ignores the kind: the left side is UTC, the right unspecified. That is why kinds
    // are checked in lines of their own.
    EXPECT_EQ(start.AddDays(1).Date(), DateTime(2026, 3, 1));
    EXPECT_EQ(later.Date().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(start + TimeSpan::FromSeconds(45.5), later);

    // 90061.25 is 86400 + 3600 + 60 + 1 + 0.25, one of each unit. In a negative span each part
    // carries the sign.
    TimeSpan span = TimeSpan::FromSeconds(-90061.25);
    EXPECT_EQ(span.Days(), -1);
    EXPECT_EQ(span.Hours(), -1);
    EXPECT_EQ(span.Minutes(), -1);
    EXPECT_EQ(span.Seconds(), -1);
    EXPECT_EQ(span.Milliseconds(), -250);

    EXPECT_THROW(DateTime(9999, 12, 31).AddDays(1), std::out_of_range);
    EXPECT_THROW(DateTime(1, 1, 1).AddSeconds(-1), std::out_of_range);
}

TEST(DateTime, ConvertsThroughTheSystemTimeZone) {
    {
        ScopedEnv tz("TZ", "UTC0");
        DateTime utc(2026, 3, 1, 10, 0, 0, DateTimeKind::Utc);
        EXPECT_EQ(utc.ToLocalTime().Ticks(), utc.Ticks());
        EXPECT_EQ(utc.ToLocalTime().Kind(), DateTimeKind::Local);
    }
    // Two hours east of Greenwich, no daylight saving; the POSIX form needs no zone database.
    ScopedEnv tz("TZ", "HVX-2");
    // POSIX offsets are what is added to local time to reach UTC, so -2 means two hours ahead.
    // Half past eleven on New Year's Eve thus becomes 01:30 in the next year.
    DateTime utc(2026, 12, 31, 23, 30, 15, 250, DateTimeKind::Utc);
    DateTime local = utc.ToLocalTime();
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(local, DateTime(2027, 1, 1, 1, 30, 15, 250, DateTimeKind::Local));
    EXPECT_EQ(local.ToUniversalTime(), utc);
    EXPECT_EQ(local.ToUniversalTime().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(local.ToLocalTime(), local) << "converting to the kind it has changes nothing";
    EXPECT_EQ(DateTime(2026, 1, 1).ToLocalTime(), DateTime(2026, 1, 1, 2, 0, 0)) << "unspecified reads as UTC";
    EXPECT_EQ(DateTime(2026, 1, 1).ToUniversalTime(), DateTime(2025, 12, 31, 22, 0, 0)) << "and as local";
    // Two hours before the start of year 1 would be a negative count. Conversion stops at 0 here,
    // whereas AddSeconds throws.
    EXPECT_EQ(DateTime(1, 1, 1, 0, 0, 0, DateTimeKind::Local).ToUniversalTime().Ticks(), 0) << "clamped";
}

TEST(Clock, SystemModeFollowsTheRealClock) {
    Clock::UseSystemTime();
    EXPECT_FALSE(Clock::IsFixed());
    // std::time gives whole seconds already begun, so the reading after it cannot be earlier; the
    // 5 seconds below leave room for a slow machine.
    DateTime before = DateTime::FromUnixSeconds(std::time(nullptr));
    DateTime now = Clock::UtcNow();
    EXPECT_EQ(now.Kind(), DateTimeKind::Utc);
    EXPECT_GE(now, before);
    EXPECT_LT((now - before).TotalSeconds(), 5.0);
    EXPECT_EQ(Clock::Now().Kind(), DateTimeKind::Local);
}

TEST(Clock, FixedStartAdvancesWithGameTime) {
    ScopedEnv tz("TZ", "HVX-2");
    double gameSeconds = 0;
    std::optional<DateTime> start = Clock::ParseStartTime("2026-03-01T23:59:00");
    ASSERT_TRUE(start);
    // The lambda reads gameSeconds by reference, so changing the variable moves the clock without
    // another call. With 90.25 seconds, 23:59:00 becomes 00:00:30.25 on the next day.
    Clock::UseFixedStart(*start, [&] { return gameSeconds; });
    EXPECT_TRUE(Clock::IsFixed());
    EXPECT_EQ(Clock::Now(), *start);
    EXPECT_EQ(Clock::Now().Kind(), DateTimeKind::Local);
    EXPECT_EQ(Clock::UtcNow(), DateTime(2026, 3, 1, 21, 59, 0));

    gameSeconds = 90.25;
    EXPECT_EQ(Clock::Now(), DateTime(2026, 3, 2, 0, 0, 30, 250, DateTimeKind::Local));
    EXPECT_EQ(Clock::Today(), DateTime(2026, 3, 2));

    // This also replaces the lambda, which refers to a local variable and must not outlive the
    // test.
    Clock::UseFixedStart(*start, nullptr);
    EXPECT_EQ(Clock::Now(), *start) << "without a time source the clock stands still";
    Clock::UseSystemTime();
    EXPECT_FALSE(Clock::IsFixed());
}

TEST(Clock, StartTimeIsParsedStrictly) {
    std::optional<DateTime> parsed = Clock::ParseStartTime("2024-02-29T07:08:09");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, DateTime(2024, 2, 29, 7, 8, 9));
    EXPECT_EQ(parsed->Kind(), DateTimeKind::Local);
    // Each text departs from the one accepted form, by a missing part, another separator, a zone,
    // a fraction, a space, a short field, or a value out of range such as hour 24 or second 60.
    for (const char* bad :
         {"", "2026-03-01", "2026-03-01 10:00:00", "2026-03-01T10:00", "2026-03-01T10:00:00Z",
          "2026-03-01T10:00:00+02:00", "2026-03-01T10:00:00.5", " 2026-03-01T10:00:00", "2026-3-01T10:00:00",
          "2026-02-29T10:00:00", "2026-13-01T10:00:00", "2026-03-01T24:00:00", "2026-03-01T10:60:00",
          "2026-03-01T10:00:60", "0000-01-01T00:00:00", "2026-03-01t10:00:00", "2026-03-01T1a:00:00"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Clock::ParseStartTime(bad));
    }
}

}  // namespace
}  // namespace engine::test

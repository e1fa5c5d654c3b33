/*
 * Implements calendar arithmetic on a single count of ticks. Year, month and day are not stored:
 * CivilOf derives them from the day number on each call, and TryCreate goes the other way through
 * DaysFromCivil. The constructor from ticks checks the range, so every DateTime lies between 0 and
 * MaxTicks, and the divisions and overflow checks elsewhere rely on that. Zone conversions ask the
 * C library for the offset and clamp at the ends of the calendar instead of throwing, while text
 * output is left to Culture.
 */
#include "engine/platform/DateTime.h"

#include <cmath>
#include <ctime>
#include <stdexcept>

#include "engine/platform/Culture.h"

namespace engine {
namespace {

constexpr int64_t kDaysTo1970 = 719'162;  // days from 0001-01-01 to 1970-01-01

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
constexpr int64_t DaysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146'097 + doe - 719'468;
}

struct Civil {
    int year;
    int month;
    int day;
};

// The inverse of DaysFromCivil, through the same March-based years. For day 0 it finds era 4, year
// of era 369 and day of year 306; month index 10 is January, which belongs to the next calendar
// year, hence the final + 1 and 1970.
constexpr Civil CivilFromDays(int64_t z) {
    z += 719'468;
    const int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
    const int64_t doe = z - era * 146'097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

// Ties the epoch constant to the algorithm at compile time, as tick conversions in both directions
// depend on it.
static_assert(DaysFromCivil(1, 1, 1) == -kDaysTo1970);

// Plain division is enough because ticks are never negative here; it would round the wrong way
// below zero.
Civil CivilOf(int64_t ticks) { return CivilFromDays(ticks / TimeSpan::TicksPerDay - kDaysTo1970); }

int64_t CheckedTicks(int64_t ticks) {
    if (ticks < 0 || ticks > DateTime::MaxTicks) throw std::out_of_range("date-time outside years 1 to 9999");
    return ticks;
}

// For zone conversions, where an offset of a few hours can push a valid value just past either
// end.
int64_t Clamp(int64_t ticks) { return ticks < 0 ? 0 : ticks > DateTime::MaxTicks ? DateTime::MaxTicks : ticks; }

int64_t RoundToTicks(double value, double ticksPerUnit) {
    double ticks = std::round(value * ticksPerUnit);
    // Beyond this no DateTime or TimeSpan can hold the result anyway.
    if (!(std::fabs(ticks) < 9.2e18)) throw std::out_of_range("time span out of range");
    return static_cast<int64_t>(ticks);
}

}  // namespace

TimeSpan TimeSpan::FromSeconds(double seconds) { return TimeSpan(RoundToTicks(seconds, TicksPerSecond)); }
TimeSpan TimeSpan::FromDays(double days) { return TimeSpan(RoundToTicks(days, TicksPerDay)); }

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(CheckedTicks(ticks)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind) {
    std::optional<DateTime> value = TryCreate(year, month, day, hour, minute, second, millisecond, kind);
    if (!value) throw std::out_of_range("invalid date or time of day");
    *this = *value;
}

std::optional<DateTime> DateTime::TryCreate(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond, DateTimeKind kind) {
    // The month is tested before DaysInMonth is asked, and the day limit follows the year:
    // February 29 passes for 2024 but not for 2023.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 || millisecond > 999) {
        return std::nullopt;
    }
    int64_t days = DaysFromCivil(year, month, day) + kDaysTo1970;
    int64_t ticks = days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
                    second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
    return DateTime(ticks, kind);
}

DateTime DateTime::FromUnixSeconds(int64_t seconds, DateTimeKind kind) {
    // Checked before multiplying, since a huge count of seconds would overflow int64_t first. The
    // accepted range is -62,135,596,800 to 253,402,300,799.
    if (seconds < -UnixEpochTicks / TimeSpan::TicksPerSecond ||
        seconds > (MaxTicks - UnixEpochTicks) / TimeSpan::TicksPerSecond) {
        throw std::out_of_range("date-time outside years 1 to 9999");
    }
    return DateTime(UnixEpochTicks + seconds * TimeSpan::TicksPerSecond, kind);
}

// 2000 is a leap year, 1900 is not.
bool DateTime::IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int DateTime::Year() const { return CivilOf(ticks_).year; }
int DateTime::Month() const { return CivilOf(ticks_).month; }
int DateTime::Day() const { return CivilOf(ticks_).day; }

engine::DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<engine::DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
}

// Both dates go through the same day count, so leap years need no special case: March 1 is day 61
// in 2024 and day 60 in 2023.
int DateTime::DayOfYear() const {
    Civil c = CivilOf(ticks_);
    return static_cast<int>(DaysFromCivil(c.year, c.month, c.day) - DaysFromCivil(c.year, 1, 1)) + 1;
}

DateTime DateTime::Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }

// Compares against the room left on either side instead of adding first, so even the extreme
// int64_t values cannot overflow.
DateTime DateTime::AddTicks(int64_t ticks) const {
    if ((ticks > 0 && ticks > MaxTicks - ticks_) || (ticks < 0 && ticks < -ticks_)) {
        throw std::out_of_range("date-time outside years 1 to 9999");
    }
    return DateTime(ticks_ + ticks, kind_);
}

DateTime DateTime::AddSeconds(double seconds) const {
    return AddTicks(RoundToTicks(seconds, TimeSpan::TicksPerSecond));
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    int64_t sinceEpoch = ticks_ - UnixEpochTicks;
    // Rounds down, because division truncates toward zero: half a second before 1970 would give 0,
    // but belongs to second -1.
    int64_t seconds = sinceEpoch / TimeSpan::TicksPerSecond - (sinceEpoch % TimeSpan::TicksPerSecond < 0 ? 1 : 0);
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    // If the library cannot convert the time, the value is relabelled without a shift.
    if (localtime_r(&t, &local) == nullptr) return DateTime(ticks_, DateTimeKind::Local);
    // tm_gmtoff is the number of seconds east of UTC, daylight saving included. Adding it to the
    // original ticks keeps the fraction of a second, which time_t cannot carry.
    return DateTime(Clamp(ticks_ + local.tm_gmtoff * TimeSpan::TicksPerSecond), DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    Civil c = CivilOf(ticks_);
    std::tm fields{};
    fields.tm_year = c.year - 1900;
    fields.tm_mon = c.month - 1;
    fields.tm_mday = c.day;
    fields.tm_hour = Hour();
    fields.tm_min = Minute();
    fields.tm_sec = Second();
    // Leaves it to mktime to find out whether daylight saving applies on that date.
    fields.tm_isdst = -1;
    // mktime returns -1 both for an error and for 1969-12-31 23:59:59; only a success fills tm_wday.
    fields.tm_wday = -1;
    std::time_t t = std::mktime(&fields);
    if (fields.tm_wday < 0) return DateTime(ticks_, DateTimeKind::Utc);
    // mktime saw whole seconds only, so the fraction is removed before comparing. Local seconds
    // minus t is the zone offset: 12:00 in a zone two hours ahead gives 7200, and the result is
    // 10:00. Subtracting that from the full ticks keeps the fraction.
    int64_t wholeSeconds = ticks_ - ticks_ % TimeSpan::TicksPerSecond;
    int64_t localSeconds = (wholeSeconds - UnixEpochTicks) / TimeSpan::TicksPerSecond;
    int64_t offset = localSeconds - static_cast<int64_t>(t);
    return DateTime(Clamp(ticks_ - offset * TimeSpan::TicksPerSecond), DateTimeKind::Utc);
}

std::string DateTime::ToString() const { return Culture::Current().Format(*this, "G"); }
// Passes on the std::invalid_argument that Culture::Format throws for a bad format.
std::string DateTime::ToString(std::string_view format) const { return Culture::Current().Format(*this, format); }
std::string DateTime::ToString(std::string_view format, const Culture& culture) const {
    return culture.Format(*this, format);
}

}  // namespace engine

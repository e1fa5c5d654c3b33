/*
 * All readings go through UtcNow, which uses the system's real-time clock unless a fixed start is
 * set; then it adds the seconds reported by a callback to that start. Now and Today derive from
 * it, so one switch changes them all.
 */
#include "engine/platform/Clock.h"

#include <ctime>

namespace engine::Clock {
namespace {

struct Fixed {
    DateTime utcStart;
    std::function<double()> gameSeconds;
};

// Created on first use, so it also works when called during static initialisation.
std::optional<Fixed>& FixedClock() {
    static std::optional<Fixed> fixed;
    return fixed;
}

DateTime SystemUtcNow() {
    std::timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // A tick is 100 nanoseconds, hence the division.
    return DateTime(
        DateTime::UnixEpochTicks + static_cast<int64_t>(now.tv_sec) * TimeSpan::TicksPerSecond + now.tv_nsec / 100,
        DateTimeKind::Utc);
}

}  // namespace

DateTime UtcNow() {
    const std::optional<Fixed>& fixed = FixedClock();
    if (!fixed) return SystemUtcNow();
    // Without a callback the clock stands still at its start.
    double elapsed = fixed->gameSeconds ? fixed->gameSeconds() : 0.0;
    return fixed->utcStart.AddSeconds(elapsed);
}

DateTime Now() { return UtcNow().ToLocalTime(); }

DateTime Today() { return Now().Date(); }

void UseSystemTime() { FixedClock().reset(); }

// The start's fields are taken as local time whatever kind it carries. The callback's value is
// added whole: if it already returns 90, the clock begins 90 seconds past the start.
void UseFixedStart(const DateTime& localStart, std::function<double()> gameSeconds) {
    DateTime local = DateTime::SpecifyKind(localStart, DateTimeKind::Local);
    FixedClock() = Fixed{local.ToUniversalTime(), std::move(gameSeconds)};
}

bool IsFixed() { return FixedClock().has_value(); }

std::optional<DateTime> ParseStartTime(std::string_view text) {
    // Here 'd' accepts any digit and other characters must match exactly.
    static constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:dd";
    if (text.size() != kShape.size()) return std::nullopt;
    for (size_t i = 0; i < text.size(); ++i) {
        bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return std::nullopt;
    }
    auto number = [&](size_t at, size_t width) {
        int value = 0;
        for (size_t i = at; i < at + width; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    // Month 13 passes the shape check, so judging the values is left to TryCreate.
    return DateTime::TryCreate(number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2), 0,
                               DateTimeKind::Local);
}

}  // namespace engine::Clock

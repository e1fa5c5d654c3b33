#pragma once
// The device clock the game reads: the system time, or a fixed start (the executable's --clock)
// that advances with game time so that a headless run gives the same dates every time.
//
// Configure it from the main thread before the game reads it.
#include <functional>
#include <optional>
#include <string_view>

#include "engine/platform/DateTime.h"

namespace engine::Clock {

// Kind Local.
DateTime Now();
// Kind Utc.
DateTime UtcNow();
// Now().Date().
DateTime Today();

// The default: the system's real-time clock.
void UseSystemTime();
// From now on the clock reads `localStart` plus `gameSeconds()`, which returns the game seconds
// elapsed since the start (an empty function counts as 0: the clock stands still). The start is
// local time and converts to universal time through the system time zone.
void UseFixedStart(const DateTime& localStart, std::function<double()> gameSeconds);
bool IsFixed();

// The --clock value: exactly "YYYY-MM-DDTHH:MM:SS" (local time, no fraction, no zone), and a real
// date and time of day. Kind Local.
std::optional<DateTime> ParseStartTime(std::string_view text);

}  // namespace engine::Clock

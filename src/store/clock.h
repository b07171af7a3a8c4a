// The time as the program sees it: the system's, or one a test sets.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace soravel {

using TimePoint = std::chrono::system_clock::time_point;

TimePoint now();
// Tests: the time now() gives while the hook is set.
void setClockHook(std::function<TimePoint()> hook);

// A moment in the local time zone.
struct DateTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
DateTime localDateTime(TimePoint time);
// The time `seconds` after 1970-01-01 00:00 UTC; nothing for one the clock
// cannot hold.
std::optional<TimePoint> timeFromSeconds(long long seconds);
// Nothing for a date or time that does not exist.
std::optional<TimePoint> fromLocalDateTime(const DateTime& local);

}  // namespace soravel

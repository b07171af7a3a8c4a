/*
 * Gives the program's clock, which a test hook can replace, and converts between clock times,
 * seconds since the epoch and local calendar times through the C time functions.
 */
#include "store/clock.h"

#include <ctime>

namespace soravel {

namespace {

// Empty until setClockHook is called; setting an empty function brings back the system clock.
std::function<TimePoint()> clockHook;

}  // namespace

TimePoint now() {
    return clockHook ? clockHook() : std::chrono::system_clock::now();
}

void setClockHook(std::function<TimePoint()> hook) {
    clockHook = std::move(hook);
}

DateTime localDateTime(TimePoint time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    // The reentrant form fills the caller's own tm instead of a shared static one.
    localtime_r(&seconds, &local);
    // tm counts years from 1900 and months from 0, so both are shifted back to calendar numbers.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::optional<TimePoint> timeFromSeconds(long long seconds) {
    // The clock counts finer than seconds: a time too far off does not fit.
    constexpr long long kLimit =
        std::chrono::duration_cast<std::chrono::seconds>(TimePoint::duration::max()).count() - 1;
    // One below the largest whole number of seconds the tick duration holds, applied to both
    // signs, so multiplying back into ticks cannot overflow.
    if (seconds > kLimit || seconds < -kLimit) return std::nullopt;
    return TimePoint(std::chrono::seconds(seconds));
}

std::optional<TimePoint> fromLocalDateTime(const DateTime& local) {
    std::tm parts{};
    parts.tm_year = local.year - 1900;
    parts.tm_mon = local.month - 1;
    parts.tm_mday = local.day;
    parts.tm_hour = local.hour;
    parts.tm_min = local.minute;
    parts.tm_sec = local.second;
    // -1 lets mktime decide whether daylight saving applies at that moment.
    parts.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&parts);
    // -1 is mktime's failure value; the one second before the epoch, which also yields -1, is
    // refused along with it.
    if (seconds == -1 || !timeFromSeconds(seconds)) return std::nullopt;
    const TimePoint time = *timeFromSeconds(seconds);
    const DateTime back = localDateTime(time);
    // mktime normalises out-of-range fields, so 31 February comes back in early March; comparing
    // year, month and day refuses it.
    if (back.year != local.year || back.month != local.month || back.day != local.day) return std::nullopt;
    return time;
}

}  // namespace soravel

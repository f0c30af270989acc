/*
 * Day numbers come from local calendar fields, not from dividing seconds, so an hour gained or
 * lost to summer time cannot shift them. The combo step then only compares two such numbers.
 */
#include "services/CheckinCalendar.h"

#include <cstdint>
#include <limits>

namespace zavro {

namespace {

constexpr int kCycleDays = 5;

// Leap years among 1 .. year.
std::int64_t leapYearsThrough(std::int64_t year) { return year / 4 - year / 100 + year / 400; }

}  // namespace

int checkinDayNumber(const std::tm& localDate) {
    const std::int64_t year = std::int64_t{localDate.tm_year} + 1900;
    if (year < 1900) return 0;
    // Leap days are counted through the previous year because tm_yday already includes this
    // year's: 1 January 1905 gives 1825 + 461 - 460 + 0 = 1826.
    const std::int64_t days = 365 * (year - 1900) + leapYearsThrough(year - 1) - leapYearsThrough(1899) +
                              localDate.tm_yday;
    return days > std::numeric_limits<int>::max() ? 0 : static_cast<int>(days);
}

int checkinDayNumberAt(long seconds) {
    const std::time_t time = seconds;
    std::tm local{};
    if (!localtime_r(&time, &local)) return 0;
    return checkinDayNumber(local);
}

long secondsToNextCheckinDay(long seconds) {
    const std::time_t time = seconds;
    std::tm next{};
    if (!localtime_r(&time, &next)) return 0;
    // mktime carries a day past the month's end into the next month or year.
    ++next.tm_mday;
    next.tm_hour = next.tm_min = next.tm_sec = 0;
    next.tm_isdst = -1;  // the next day may keep other clocks
    const std::time_t midnight = std::mktime(&next);
    if (midnight == static_cast<std::time_t>(-1) || midnight <= time) return 0;
    return static_cast<long>(midnight - time);
}

int nextCheckinCombo(int combo, int lastDay, int today) {
    // The limit is tested first, as lastDay + 1 would overflow there.
    if (lastDay == std::numeric_limits<int>::max() || today != lastDay + 1) return 1;
    // A stored combo out of range still lands in 1 .. 5.
    return (combo % kCycleDays + kCycleDays) % kCycleDays + 1;
}

}  // namespace zavro

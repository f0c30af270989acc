/*
 * Checks the day numbers and the streak rule behind daily check-ins. Day numbers are compared with
 * a separate count made from UTC seconds, so the leap year arithmetic is tested against the C
 * library and not against itself. The streak is tested with plain integers and needs no dates.
 */
#include "services/CheckinCalendar.h"

#include <gtest/gtest.h>

#include <climits>

namespace zavro {
namespace {

std::tm date(int year, int month, int day) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    const std::time_t seconds = timegm(&t);  // fills in tm_yday
    // Reads the time back in UTC, matching timegm, so the local time zone cannot shift the day.
    gmtime_r(&seconds, &t);
    return t;
}

long daysSince1900(int year, int month, int day) {
    std::tm first = date(1900, 1, 1);
    std::tm t = date(year, month, day);
    // Both times are noon UTC, so the difference is a whole number of 86400-second days.
    return static_cast<long>((timegm(&t) - timegm(&first)) / 86400);
}

TEST(CheckinCalendar, DaysCountFromTheFirstOf1900AcrossLeapYears) {
    // 1900 and 2100 are not leap years, while 2000 and 2400 are; the dates lie on both sides of
    // those steps.
    const int dates[][3] = {{1900, 1, 2},  {1900, 12, 31}, {1901, 1, 1},  {1904, 2, 29}, {1904, 3, 1},
                            {1999, 12, 31}, {2000, 1, 1},  {2000, 2, 29}, {2000, 12, 31}, {2024, 12, 31},
                            {2025, 1, 1},   {2100, 3, 1},  {2400, 12, 31}, {9999, 12, 31}};
    for (const auto& d : dates) {
        EXPECT_EQ(checkinDayNumber(date(d[0], d[1], d[2])), daysSince1900(d[0], d[1], d[2]))
            << d[0] << "-" << d[1] << "-" << d[2];
    }
}

TEST(CheckinCalendar, DatesBefore1900AndOutOfRangeHaveNoDay) {
    EXPECT_EQ(checkinDayNumber(date(1899, 12, 31)), 0);
    std::tm far{};
    far.tm_year = INT_MAX;
    far.tm_yday = 364;
    EXPECT_EQ(checkinDayNumber(far), 0);
    EXPECT_EQ(checkinDayNumberAt(LONG_MAX), 0);  // beyond what local time can give
}

TEST(CheckinCalendar, ComboRunsOneToFiveOverConsecutiveDays) {
    struct Case {
        int combo;
        int lastDay;
        int today;
        int next;
    };
    // A gap, or a last day after today, restarts at 1, and 5 wraps to 1. Stray combos are reduced
    // modulo 5 into 0 to 4 before adding one: -1 becomes 4 and gives 5, INT_MAX becomes 2 and
    // gives 3. INT_MAX to INT_MIN must not pass for the next day through wraparound.
    const Case cases[] = {
        {0, 0, 45'000, 1},     {1, 100, 101, 2},    {4, 100, 101, 5},     {5, 100, 101, 1},
        {3, 100, 102, 1},      {3, 100, 99, 1},     {-1, 100, 101, 5},    {INT_MAX, 100, 101, 3},
        {INT_MIN, 100, 101, 3}, {2, INT_MAX, INT_MIN, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nextCheckinCombo(c.combo, c.lastDay, c.today), c.next) << c.combo << " " << c.lastDay;
    }
}

}  // namespace
}  // namespace zavro

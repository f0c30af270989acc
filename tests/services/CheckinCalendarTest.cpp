/*
 * Checks the check-in calendar's arithmetic: numbering days, stepping the combo and counting the
 * seconds to the next day. Expected day numbers come from UTC arithmetic on whole days, apart from
 * the code under test, while the countdown cases switch the local time zone and check the result
 * against the day numbers too.
 */
#include "services/CheckinCalendar.h"

#include <gtest/gtest.h>

#include <climits>

#include "support/TimeZone.h"

namespace zavro {
namespace {

std::tm date(int year, int month, int day) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    const std::time_t seconds = timegm(&t);  // fills in tm_yday
    gmtime_r(&seconds, &t);
    return t;
}

// Both moments are noon UTC, so their distance is a whole number of 86400-second days: 2 January
// 1900 gives 1.
long daysSince1900(int year, int month, int day) {
    std::tm first = date(1900, 1, 1);
    std::tm t = date(year, month, day);
    return static_cast<long>((timegm(&t) - timegm(&first)) / 86400);
}

TEST(CheckinCalendar, DaysCountFromTheFirstOf1900AcrossLeapYears) {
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
    // At this year 365 days a year no longer fit an int, so the expected 0 stands for no day
    // rather than a wrapped number.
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
    // After a consecutive day the results follow the combo modulo 5, taken as non-negative, plus
    // 1: 5 leaves 0 and gives 1, -1 leaves 4 and gives 5, INT_MAX leaves 2 and gives 3. The last
    // case has days that would look consecutive if INT_MAX + 1 wrapped.
    const Case cases[] = {
        {0, 0, 45'000, 1},     {1, 100, 101, 2},    {4, 100, 101, 5},     {5, 100, 101, 1},
        {3, 100, 102, 1},      {3, 100, 99, 1},     {-1, 100, 101, 5},    {INT_MAX, 100, 101, 3},
        {INT_MIN, 100, 101, 3}, {2, INT_MAX, INT_MIN, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nextCheckinCombo(c.combo, c.lastDay, c.today), c.next) << c.combo << " " << c.lastDay;
    }
}

// A UTC moment as seconds since the epoch.
long utc(int year, int month, int day, int hour, int minute) {
    // timegm ignores the local time zone, so these moments are the same whichever zone a case
    // sets.
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    return static_cast<long>(timegm(&t));
}

TEST(CheckinCalendar, TheNextDayBeginsAtTheNextLocalMidnight) {
    struct Case {
        const char* zone;
        long at;
        long left;
    };
    constexpr long kHour = 3600;
    // Central Europe: summer time from 02:00 on 31 March 2024 to 03:00 on 27 October 2024.
    const char* europe = "CET-1CEST,M3.5.0,M10.5.0/3";
    const Case cases[] = {
        {"UTC0", utc(2023, 11, 14, 10, 0), 14 * kHour},
        {"CST-8", utc(2023, 11, 14, 2, 0), 14 * kHour},  // 10:00 eight hours east
        {"CST-8", utc(2023, 11, 14, 15, 59) + 59, 1},     // 23:59:59 there
        {"CST-8", utc(2023, 11, 14, 16, 0), 24 * kHour},  // local midnight: a whole day ahead
        {"EST5", utc(2023, 11, 15, 3, 0), 2 * kHour},     // 22:00 the day before, west of UTC
        {europe, utc(2024, 3, 30, 23, 30), 22 * kHour + 1800},  // 00:30 of a day of 23 hours
        {europe, utc(2024, 10, 26, 22, 30), 24 * kHour + 1800},  // 00:30 of a day of 25 hours
    };
    for (const Case& c : cases) {
        test::TimeZone zone(c.zone);
        const long left = secondsToNextCheckinDay(c.at);
        EXPECT_EQ(left, c.left) << c.zone << " at " << c.at;
        // The boundary is tested from both sides: the day number rises by one exactly at the
        // moment returned, and one second earlier it is still the old day.
        EXPECT_EQ(checkinDayNumberAt(c.at + left), checkinDayNumberAt(c.at) + 1) << c.zone << " at " << c.at;
        EXPECT_EQ(checkinDayNumberAt(c.at + left - 1), checkinDayNumberAt(c.at)) << c.zone << " at " << c.at;
    }
}

TEST(CheckinCalendar, NoNextDayWhereLocalTimeCannotTell) {
    EXPECT_EQ(secondsToNextCheckinDay(LONG_MAX), 0);
}

}  // namespace
}  // namespace zavro

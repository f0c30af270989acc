#pragma once
// The calendar of the daily check-in. A day is numbered by the days from
// 1 January 1900 to it, so consecutive days differ by one across the turn
// of a year; 0 means no usable day (before 1900, or a date the clock
// cannot give). The combo runs 1, 2, 3, 4, 5, 1, ... over consecutive days
// and starts again at 1 after a gap.
#include <ctime>

namespace zavro {

int checkinDayNumber(const std::tm& localDate);
// The day number of the local date at `seconds` since the epoch.
int checkinDayNumberAt(long seconds);
// The seconds from `seconds` since the epoch to the next local midnight,
// where checkinDayNumberAt turns to the next day; a day that gains or
// loses an hour to summer time counts it. 0 when local time cannot tell.
long secondsToNextCheckinDay(long seconds);
// The combo of a check-in on `today` after the one on `lastDay`.
int nextCheckinCombo(int combo, int lastDay, int today);

}  // namespace zavro

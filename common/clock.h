// The system's clock, read two ways. Now() is one reading of the local date
// and time, as the play log stamps it (GetLocalTime on Windows, localtime_r on
// Linux). UtcNow() is one reading of the moment as the listen log keeps it: in
// UTC with the local offset of that moment, so that a line tells both when it
// happened and what the clock on the wall said (GetSystemTimeAsFileTime and
// the local time of that moment on Windows; clock_gettime and localtime_r's
// tm_gmtoff on Linux).
#ifndef PLOG_COMMON_CLOCK_H_
#define PLOG_COMMON_CLOCK_H_

#include <cstdint>

#include "common/listen_event.h"
#include "common/packed_date_time.h"

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTimeParts Now() = 0;
  // A local offset the system cannot tell is 0.
  virtual ListenTime UtcNow() = 0;
};

Clock& PlatformClock();  // defined in clock_posix.cpp or clock_win32.cpp

// Year, month and day of one reading; the time fields are zero.
DateTimeParts ReadLocalDate(Clock& clock);
// Hour, minute and second of one reading; the date fields are zero.
DateTimeParts ReadLocalTime(Clock& clock);
// The DayNumber of ReadLocalDate.
int32_t TodayDayNumber(Clock& clock);
// The stamp of a play: ReadLocalDate, then ReadLocalTime, then PackDateTime.
PackedDateTime ReadLocalStamp(Clock& clock);

#endif  // PLOG_COMMON_CLOCK_H_

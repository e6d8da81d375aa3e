// The local clock. Each call to Now() is one reading of the system's local
// date and time (GetLocalTime on Windows, localtime_r on Linux).
#ifndef PLOG_COMMON_CLOCK_H_
#define PLOG_COMMON_CLOCK_H_

#include <cstdint>

#include "common/packed_date_time.h"

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTimeParts Now() = 0;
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

// UtcClock: the moments of the listen log, in UTC with the local offset of
// that moment, so that a line tells both when it happened and what the clock
// on the wall said (clock_gettime and localtime_r's tm_gmtoff on Linux;
// GetSystemTimeAsFileTime and the local time of that moment on Windows).
#ifndef PLOG_COMMON_UTC_CLOCK_H_
#define PLOG_COMMON_UTC_CLOCK_H_

#include "common/listen_event.h"

class UtcClock {
 public:
  virtual ~UtcClock() = default;
  // One reading. A local offset the system cannot tell is 0.
  virtual ListenTime Now() = 0;
};

UtcClock& PlatformUtcClock();  // defined in utc_clock_posix.cpp or utc_clock_win32.cpp

#endif  // PLOG_COMMON_UTC_CLOCK_H_

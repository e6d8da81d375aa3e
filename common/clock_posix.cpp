/*
 * Reads the POSIX clock as local calendar fields or as UTC milliseconds with an offset, through
 * one object shared by all callers.
 */
#include <time.h>

#include "common/clock.h"

namespace {

class PosixClock : public Clock {
 public:
  DateTimeParts Now() override {
    time_t now = time(nullptr);
    struct tm local;
    DateTimeParts parts;
    // A failed conversion returns the parts as initialised.
    if (localtime_r(&now, &local) == nullptr) return parts;
    // tm_year counts from 1900 and tm_mon from 0: 124 and 0 become 2024 and 1.
    parts.year = local.tm_year + 1900;
    parts.month = local.tm_mon + 1;
    parts.day = local.tm_mday;
    parts.hour = local.tm_hour;
    parts.minute = local.tm_min;
    parts.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second
    return parts;
  }

  ListenTime UtcNow() override {
    struct timespec now;
    ListenTime time;
    if (clock_gettime(CLOCK_REALTIME, &now) != 0) return time;
    time.utc_ms = static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    struct tm local;
    if (localtime_r(&now.tv_sec, &local) != nullptr) {
      // tm_gmtoff is in seconds east of UTC: 19800 gives 330.
      time.offset_minutes = static_cast<int32_t>(local.tm_gmtoff / 60);
    }
    return time;
  }
};

}  // namespace

Clock& PlatformClock() {
  static PosixClock clock;
  return clock;
}

/*
 * Takes the UTC milliseconds and the local offset from one clock reading, so that the two belong
 * to the same moment.
 */
#include <time.h>

#include "common/utc_clock.h"

namespace {

class PosixUtcClock : public UtcClock {
 public:
  ListenTime Now() override {
    struct timespec now;
    ListenTime time;
    if (clock_gettime(CLOCK_REALTIME, &now) != 0) return time;
    time.utc_ms = static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    struct tm local;
    if (localtime_r(&now.tv_sec, &local) != nullptr) {
      // tm_gmtoff is in seconds east of UTC: 7200 gives 120.
      time.offset_minutes = static_cast<int32_t>(local.tm_gmtoff / 60);
    }
    return time;
  }
};

}  // namespace

UtcClock& PlatformUtcClock() {
  static PosixUtcClock clock;
  return clock;
}

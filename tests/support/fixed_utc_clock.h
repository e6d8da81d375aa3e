// FixedUtcClock: a UtcClock that reads whatever the test set.
#ifndef PLOG_TESTS_SUPPORT_FIXED_UTC_CLOCK_H_
#define PLOG_TESTS_SUPPORT_FIXED_UTC_CLOCK_H_

#include "common/utc_clock.h"

class FixedUtcClock : public UtcClock {
 public:
  explicit FixedUtcClock(ListenTime now = ListenTime()) : now_(now) {}
  void Set(ListenTime now) { now_ = now; }
  // Moves the clock on, as the seconds of a run pass.
  void Advance(int64_t ms) { now_.utc_ms += ms; }
  ListenTime Now() override { return now_; }

 private:
  ListenTime now_;
};

#endif  // PLOG_TESTS_SUPPORT_FIXED_UTC_CLOCK_H_

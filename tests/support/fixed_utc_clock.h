// FixedUtcClock: a UtcClock that reads whatever the test set, moved on by a
// fixed step after each reading where the test sets one (a second a step).
#ifndef PLOG_TESTS_SUPPORT_FIXED_UTC_CLOCK_H_
#define PLOG_TESTS_SUPPORT_FIXED_UTC_CLOCK_H_

#include "common/utc_clock.h"

class FixedUtcClock : public UtcClock {
 public:
  explicit FixedUtcClock(ListenTime now = ListenTime()) : now_(now) {}
  void Set(ListenTime now) { now_ = now; }
  // Moves the clock on, as the seconds of a run pass.
  void Advance(int64_t ms) { now_.utc_ms += ms; }
  void set_step_ms(int64_t ms) { step_ms_ = ms; }
  ListenTime Now() override {
    const ListenTime now = now_;
    now_.utc_ms += step_ms_;
    return now;
  }

 private:
  ListenTime now_;
  int64_t step_ms_ = 0;
};

#endif  // PLOG_TESTS_SUPPORT_FIXED_UTC_CLOCK_H_

// FixedClock: a clock that reads whatever the test set. Its local readings are
// counted; its UTC moment moves on by a fixed step after each reading where
// the test sets one (a second a step).
#ifndef PLOG_TESTS_SUPPORT_FIXED_CLOCK_H_
#define PLOG_TESTS_SUPPORT_FIXED_CLOCK_H_

#include "common/clock.h"

class FixedClock : public Clock {
 public:
  explicit FixedClock(const DateTimeParts& now = DateTimeParts(), ListenTime utc_now = ListenTime())
      : now_(now), utc_now_(utc_now) {}
  void Set(const DateTimeParts& now) { now_ = now; }
  void SetUtc(ListenTime now) { utc_now_ = now; }
  void set_utc_step_ms(int64_t ms) { utc_step_ms_ = ms; }

  DateTimeParts Now() override {
    ++readings_;
    return now_;
  }
  ListenTime UtcNow() override {
    const ListenTime now = utc_now_;
    utc_now_.utc_ms += utc_step_ms_;
    return now;
  }
  // Of Now() alone.
  int readings() const { return readings_; }

 private:
  DateTimeParts now_;
  int readings_ = 0;
  ListenTime utc_now_;
  int64_t utc_step_ms_ = 0;
};

#endif  // PLOG_TESTS_SUPPORT_FIXED_CLOCK_H_

// FixedClock: a clock that reads whatever the test set, counting its readings.
#ifndef PLOG_TESTS_SUPPORT_FIXED_CLOCK_H_
#define PLOG_TESTS_SUPPORT_FIXED_CLOCK_H_

#include "common/clock.h"

class FixedClock : public Clock {
 public:
  explicit FixedClock(const DateTimeParts& now) : now_(now) {}
  void Set(const DateTimeParts& now) { now_ = now; }
  DateTimeParts Now() override {
    ++readings_;
    return now_;
  }
  int readings() const { return readings_; }

 private:
  DateTimeParts now_;
  int readings_ = 0;
};

#endif  // PLOG_TESTS_SUPPORT_FIXED_CLOCK_H_

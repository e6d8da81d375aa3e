#include "stats/day_window.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

PackedDateTime Stamp(int32_t year, int32_t month, int32_t day, int32_t hour = 0) {
  return PackDateTime(DateTimeParts{year, month, day, hour, 0, 0});
}

// Day numbers worked out by hand: 2000-01-01 is 2451545, so 2001-01-01 is
// 2451911.
TEST(DayWindowTest, HoldsTheDatesOnOrAfterTheFirstDay) {
  struct Case {
    int32_t first_day;
    PackedDateTime stamp;
    bool held;
  };
  const Case kCases[] = {
      {2451545, Stamp(2000, 1, 1), true},
      {2451545, Stamp(2000, 1, 1, 23) | 0x1F, true},  // the time word never decides
      {2451545, Stamp(1999, 12, 31, 23), false},
      {2451546, Stamp(2000, 1, 1, 23), false},
      {2451545, Stamp(2107, 12, 31), true},
      {2451545, Stamp(1980, 1, 1), false},
      // Damaged dates count by their day numbers, not by the order of their
      // bits: month 13 of 2000 is January 2001, day 0 of January 2001 is
      // 2000-12-31, month 0 and day 0 of 2000 is 1999-11-30 (2451513).
      {2451911, Stamp(2000, 13, 1), true},
      {2451911, Stamp(2001, 1, 0), false},
      {2451911, Stamp(2000, 12, 31), false},
      {2451513, (2000u - 1980u) << 25, true},
      {2451514, (2000u - 1980u) << 25, false},
      // The first day as the wrapped 32-bit difference gives it.
      {INT32_MIN, 0, true},
      {INT32_MIN, 0xFFFFFFFF, true},
      {INT32_MAX, Stamp(2107, 12, 31), false},
      {INT32_MAX, 0xFFFFFFFF, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << "first day " << c.first_day << ", stamp " << std::hex << c.stamp);
    EXPECT_EQ(DayWindow(c.first_day).Holds(c.stamp), c.held);
  }
}

}  // namespace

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

// Every date word against the day number of its date, for first days around
// the ones a log can hold and at the ends of the 32-bit range.
TEST(DayWindowTest, EveryDateWordAgreesWithItsDayNumber) {
  const int32_t kFirstDays[] = {INT32_MIN, 0,       2444239, 2444240,  2451545,
                                2451911,   2490000, 2491000, INT32_MAX};
  for (int32_t first_day : kFirstDays) {
    SCOPED_TRACE(testing::Message() << "first day " << first_day);
    DayWindow window(first_day);
    int wrong = 0;
    for (uint32_t date_word = 0; date_word < 1u << 16; ++date_word) {
      DateTimeParts parts = UnpackDateTime(date_word << 16);
      bool held = DayNumber(parts.day, parts.month, parts.year) >= first_day;
      if (window.Holds(date_word << 16) != held && ++wrong <= 3) {
        ADD_FAILURE() << "date word " << date_word << " held " << !held;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace

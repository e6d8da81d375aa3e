#include "common/wall_clock_time.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WallClockTimeTest, OnlyRealDatesAndTimesHaveATime) {
  struct Case {
    DateTimeParts parts;
    const char* text;  // nullptr: no time
  };
  const Case kCases[] = {
      {{1980, 1, 1, 0, 0, 0}, "1980-01-01T00:00:00"},
      {{2026, 12, 22, 3, 9, 58}, "2026-12-22T03:09:58"},
      {{2028, 2, 29, 23, 59, 58}, "2028-02-29T23:59:58"},
      {{2107, 12, 31, 23, 59, 58}, "2107-12-31T23:59:58"},
      {{2026, 2, 29, 12, 0, 0}, nullptr},
      {{2100, 2, 29, 12, 0, 0}, nullptr},  // no leap year
      {{2026, 4, 31, 12, 0, 0}, nullptr},
      {{2026, 0, 10, 12, 0, 0}, nullptr},
      {{2026, 13, 10, 12, 0, 0}, nullptr},
      {{2026, 1, 0, 12, 0, 0}, nullptr},
      {{2026, 1, 1, 24, 0, 0}, nullptr},
      {{2026, 1, 1, 23, 60, 0}, nullptr},
      {{2026, 1, 1, 23, 59, 60}, nullptr},
      {{2026, 1, 1, 23, 59, 58}, "2026-01-01T23:59:58"},  // the date before, now a real time
      {{2026, 4, 30, 12, 0, 0}, "2026-04-30T12:00:00"},
  };
  // One StampTimes sees the cases in turn, each date after the one before.
  StampTimes times;
  for (const Case& c : kCases) {
    const DateTimeParts& p = c.parts;
    // Packed by hand: the fields are added, so an out-of-range one would spill.
    PackedDateTime stamp =
        static_cast<uint32_t>((p.year - 1980) << 25 | p.month << 21 | p.day << 16 | p.hour << 11 |
                              p.minute << 5 | p.second / 2);
    SCOPED_TRACE(testing::Message() << p.year << "-" << p.month << "-" << p.day << " " << p.hour
                                    << ":" << p.minute << ":" << p.second);
    for (std::optional<WallClockTime> time : {StampTime(stamp), times.Of(stamp)}) {
      ASSERT_EQ(time.has_value(), c.text != nullptr);
      if (!time) continue;
      std::string text;
      AppendIsoTime(*time, &text);
      EXPECT_EQ(text, c.text);
    }
  }
}

TEST(WallClockTimeTest, CountsFromTheUnixEpoch) {
  EXPECT_EQ(DaysFromCivil(1970, 1, 1), 0);
  EXPECT_EQ(DaysFromCivil(2000, 3, 1), 11017);
  EXPECT_EQ(*StampTime(PackDateTime({2026, 12, 22, 3, 9, 58})), 1797908998);
  EXPECT_EQ(WeekdayOf(1797908998), 1);  // a Tuesday
  EXPECT_EQ(WeekdayOf(0), 3);           // 1970-01-01, a Thursday
  std::string date;
  AppendIsoDate(-1, &date);
  EXPECT_EQ(date, "1969-12-31");
}

}  // namespace

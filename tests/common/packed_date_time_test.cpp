/*
 * Checks the packing of a date and time into 32 bits, and the day number of a calendar date,
 * against fixed tables and then over the whole range of years, 1980 to 2107. The tables pin
 * absolute values; the loops pin that fields do not spill into each other and that the days run on
 * without a gap.
 */
#include "common/packed_date_time.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The stored form: least significant byte first.
uint32_t StoredBytes(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
  // The smaller bytes are shifted as int, but b3 is widened first, since a value such as 0xFF
  // shifted by 24 does not fit a signed int. The second row of the table gives 0x2881645C.
  return b0 | b1 << 8 | b2 << 16 | static_cast<uint32_t>(b3) << 24;
}

void ExpectParts(const DateTimeParts& got, const DateTimeParts& want) {
  EXPECT_EQ(got.year, want.year);
  EXPECT_EQ(got.month, want.month);
  EXPECT_EQ(got.day, want.day);
  EXPECT_EQ(got.hour, want.hour);
  EXPECT_EQ(got.minute, want.minute);
  EXPECT_EQ(got.second, want.second);
}

TEST(PackedDateTimeTest, PacksAndUnpacksTheStampTable) {
  struct Case {
    DateTimeParts packed_from;
    uint32_t stored;
    DateTimeParts unpacks_to;
  };
  // Seconds are stored halved, so 57 becomes 28 and comes back as 56. The year is kept as 7 bits
  // counted from 1980: 2107 is 127, the largest, and 2108 wraps round to 1980.
  const Case kCases[] = {
      {{2000, 1, 1, 0, 0, 0}, StoredBytes(0x00, 0x00, 0x21, 0x28), {2000, 1, 1, 0, 0, 0}},
      {{2000, 4, 1, 12, 34, 56}, StoredBytes(0x5C, 0x64, 0x81, 0x28), {2000, 4, 1, 12, 34, 56}},
      {{2000, 4, 1, 12, 34, 57}, StoredBytes(0x5C, 0x64, 0x81, 0x28), {2000, 4, 1, 12, 34, 56}},
      {{2107, 12, 31, 23, 59, 59}, StoredBytes(0x7D, 0xBF, 0x9F, 0xFF), {2107, 12, 31, 23, 59, 58}},
      {{2108, 1, 1, 0, 0, 0}, StoredBytes(0x00, 0x00, 0x21, 0x00), {1980, 1, 1, 0, 0, 0}},
      {{2000, 4, 10, 14, 30, 20}, StoredBytes(0xCA, 0x73, 0x8A, 0x28), {2000, 4, 10, 14, 30, 20}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.packed_from.year << "-" << c.packed_from.month << "-"
                                    << c.packed_from.day << " " << c.packed_from.second);
    EXPECT_EQ(PackDateTime(c.packed_from), c.stored);
    ExpectParts(UnpackDateTime(c.stored), c.unpacks_to);
  }
}

// Nothing is clamped or rejected: month 0, day 0 or hour 31 come out as stored, so a caller has to
// expect parts that are no real date.
TEST(PackedDateTimeTest, UnpacksDamagedStampsAsTheyStand) {
  ExpectParts(UnpackDateTime(0x00000000), {1980, 0, 0, 0, 0, 0});
  ExpectParts(UnpackDateTime(0xFFFFFFFF), {2107, 15, 31, 31, 63, 62});
}

TEST(PackedDateTimeTest, RoundTripsEveryFieldRange) {
  for (int year = 1980; year <= 2107; ++year) {
    for (int month = 1; month <= 12; ++month) {
      // The day is chosen without regard to the month, as in 31 February 2012, because the fields
      // are packed independently. The seconds are even, since an odd one would not survive the
      // trip.
      DateTimeParts parts{year,       month,           (year + month) % 31 + 1,
                          month + 11, (year * 7) % 60, (year % 30) * 2};
      ExpectParts(UnpackDateTime(PackDateTime(parts)), parts);
    }
  }
  // The loop above uses only the hours 12 to 23; this one covers the rest of the day. The year
  // 2044 also sets the top bit of the stamp.
  for (int day = 1; day <= 31; ++day) {
    for (int hour = 0; hour <= 23; ++hour) {
      for (int minute = 0; minute <= 59; minute += 7) {
        for (int second = 0; second <= 58; second += 2) {
          DateTimeParts parts{2044, 2, day, hour, minute, second};
          ExpectParts(UnpackDateTime(PackDateTime(parts)), parts);
        }
      }
    }
  }
}

TEST(PackedDateTimeTest, LaterMomentIsLargerUnsigned) {
  EXPECT_LT(PackDateTime({2043, 12, 31, 23, 59, 58}), PackDateTime({2044, 1, 1, 0, 0, 0}));
  // From 2044 on the year field reaches 64 and sets bit 31: 0x7F9FBF7D is followed by 0x80210000.
  // Stamps compared as signed numbers would sort these years before 1980.
  EXPECT_LT(static_cast<int32_t>(PackDateTime({2044, 1, 1, 0, 0, 0})), 0);
}

TEST(DayNumberTest, GivesTheTableOfDayNumbers) {
  struct Case {
    int32_t day, month, year;
    int32_t day_number;
  };
  // Day 0 is the last day of the month before, month 0 is December of the year before and month 13
  // is January of the next. 1900 has no 29 February, 2000 has one.
  const Case kCases[] = {
      {1, 1, 1980, 2444240},   {1, 1, 2000, 2451545},  {29, 2, 2000, 2451604},
      {1, 3, 2000, 2451605},   {28, 2, 1900, 2415079}, {1, 3, 1900, 2415080},
      {31, 12, 2107, 2490990}, {0, 1, 2000, 2451544},  {1, 0, 2000, 2451514},
      {1, 13, 2000, 2451911},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.day << "." << c.month << "." << c.year);
    EXPECT_EQ(DayNumber(c.day, c.month, c.year), c.day_number);
  }
}

TEST(DayNumberTest, ConsecutiveDaysDifferByOne) {
  const int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The start comes from DayNumber itself, so this test proves only the steps between days; the
  // table above fixes the absolute values.
  int32_t expected = DayNumber(1, 1, 1980);
  for (int year = 1980; year <= 2107; ++year) {
    // 2100 is the one year in this range that 4 divides but that is not a leap year.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    for (int month = 1; month <= 12; ++month) {
      int days = kDaysInMonth[month - 1] + (month == 2 && leap ? 1 : 0);
      for (int day = 1; day <= days; ++day) {
        // The first miss ends the test, as one wrong step would put every later day off too.
        ASSERT_EQ(DayNumber(day, month, year), expected) << day << "." << month << "." << year;
        ++expected;
      }
    }
  }
}

}  // namespace

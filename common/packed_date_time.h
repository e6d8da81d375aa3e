// The packed timestamp of the play log and the day arithmetic of the day
// window. A PackedDateTime holds a local date and time to two seconds, laid out
// like the date and time fields of FAT: the DateWord in the high half
// (year - 1980, month, day) and the TimeWord in the low half (hour, minute,
// second div 2). Pure arithmetic: nothing here checks a range.
#ifndef PLOG_COMMON_PACKED_DATE_TIME_H_
#define PLOG_COMMON_PACKED_DATE_TIME_H_

#include <cstdint>

using PackedDateTime = uint32_t;

struct DateTimeParts {
  int32_t year = 0;  // the full year, such as 2000
  int32_t month = 0;
  int32_t day = 0;
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
};

// Fields are added, not masked: a field out of range spills into its
// neighbours, a year outside 1980 to 2107 wraps modulo 128, the odd second is
// lost.
PackedDateTime PackDateTime(const DateTimeParts& parts);

// Every value unpacks; a damaged stamp gives its fields as they stand. Inline:
// a log's walk unpacks every record's stamp.
inline DateTimeParts UnpackDateTime(PackedDateTime stamp) {
  uint32_t date_word = stamp >> 16;
  uint32_t time_word = stamp & 0xFFFF;
  DateTimeParts parts;
  parts.year = 1980 + static_cast<int32_t>(date_word >> 9);
  parts.month = static_cast<int32_t>((date_word >> 5) & 15);
  parts.day = static_cast<int32_t>(date_word & 31);
  parts.hour = static_cast<int32_t>(time_word >> 11);
  parts.minute = static_cast<int32_t>((time_word >> 5) & 63);
  parts.second = static_cast<int32_t>((time_word & 31) * 2);
  return parts;
}

// The Julian Day Number of a Gregorian date (2000-01-01 is 2451545), in exact
// signed 32-bit arithmetic; fields out of range go through unchecked.
int32_t DayNumber(int32_t day, int32_t month, int32_t year);

#endif  // PLOG_COMMON_PACKED_DATE_TIME_H_

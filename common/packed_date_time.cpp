#include "common/packed_date_time.h"

PackedDateTime PackDateTime(const DateTimeParts& p) {
  uint32_t date_word = static_cast<uint32_t>((p.year - 1980) * 512 + p.month * 32 + p.day) & 0xFFFF;
  uint32_t time_word = static_cast<uint32_t>(p.hour * 2048 + p.minute * 32 + p.second / 2) & 0xFFFF;
  return date_word << 16 | time_word;
}

int32_t DayNumber(int32_t day, int32_t month, int32_t year) {
  if (month <= 2) {
    year -= 1;
    month += 12;
  }
  int32_t m = month - 3;
  int32_t c = year / 100;
  int32_t y = year % 100;
  // The products wrap as 32-bit values and the two divisions by 4 are unsigned
  // shifts of those bits; the division by 5 truncates toward zero.
  uint32_t century_days = static_cast<uint32_t>(146097u * static_cast<uint32_t>(c)) >> 2;
  uint32_t year_days = static_cast<uint32_t>(1461u * static_cast<uint32_t>(y)) >> 2;
  int32_t month_days = (153 * m + 2) / 5;
  return static_cast<int32_t>(century_days + year_days +
                              static_cast<uint32_t>(month_days + day + 1721119));
}

#include "stats/day_window.h"

DayWindow::DayWindow(int32_t first_day) {
  // A date word is the year and month (its upper 11 bits) and the day (the
  // lower 5). Within one month the day number grows by one a day, damaged days
  // 0 and 29 to 31 included, so each month's 32 bits are the days from the
  // first one held on: one DayNumber a month in place of one a day.
  for (auto& bits : held_) bits = 0;
  for (uint32_t month_word = 0; month_word < kDateWords / 32; ++month_word) {
    DateTimeParts parts = UnpackDateTime(month_word << 21);
    int64_t first_held = int64_t{first_day} - DayNumber(0, parts.month, parts.year);
    uint32_t days = first_held <= 0   ? 0xFFFFFFFFu
                    : first_held > 31 ? 0u
                                      : 0xFFFFFFFFu << first_held;
    held_[month_word >> 1] |= uint64_t{days} << ((month_word & 1) * 32);
  }
}

#include "stats/day_window.h"

DayWindow::DayWindow(int32_t first_day) {
  for (auto& bits : held_) bits = 0;
  for (uint32_t date_word = 0; date_word < kDateWords; ++date_word) {
    DateTimeParts parts = UnpackDateTime(date_word << 16);
    if (DayNumber(parts.day, parts.month, parts.year) >= first_day) {
      held_[date_word >> 6] |= uint64_t{1} << (date_word & 63);
    }
  }
}

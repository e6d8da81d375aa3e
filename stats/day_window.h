// DayWindow: the day window of one run of plogds, as a test of a stamp. A play
// lies in the window when the day number of its date is on or after the first
// day. Only the stamp's 16-bit date word decides that, so the window holds the
// answer for all 65,536 date words, worked out once with DayNumber and its
// exact wrap-around arithmetic: one bit lookup per play in place of unpacking
// the stamp and counting its days, for every stamp a log may hold.
//
//   DayWindow window(first_day);   // 8 KiB, no allocation
//   if (window.Holds(stamp)) Count(stamp);
#ifndef PLOG_STATS_DAY_WINDOW_H_
#define PLOG_STATS_DAY_WINDOW_H_

#include <cstdint>

#include "common/packed_date_time.h"

class DayWindow {
 public:
  explicit DayWindow(int32_t first_day);

  // DayNumber of the stamp's date >= first_day.
  bool Holds(PackedDateTime stamp) const {
    uint32_t date_word = stamp >> 16;
    return (held_[date_word >> 6] >> (date_word & 63)) & 1;
  }

 private:
  static constexpr int kDateWords = 1 << 16;
  uint64_t held_[kDateWords / 64];  // bit w: date word w lies in the window
};

#endif  // PLOG_STATS_DAY_WINDOW_H_

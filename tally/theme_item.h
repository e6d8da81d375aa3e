// ThemeItem: one distinct title of the tally with the number of its counted
// plays and the stamp of the last one in play-log order (not necessarily the
// latest stamp seen), and Compare, the order of the top list.
//
// An item views its title's bytes (1 to 255) and owns none: the table's items
// view their copies in the table's arena (tally/title_index.h), which outlives
// them; an item made on its own views bytes its maker keeps alive.
#ifndef PLOG_TALLY_THEME_ITEM_H_
#define PLOG_TALLY_THEME_ITEM_H_

#include <cstdint>
#include <string_view>

#include "common/packed_date_time.h"

class ThemeItem {
 public:
  ThemeItem(std::string_view title, PackedDateTime time, int32_t hits = 1)
      : title_(title.data()),
        hits_(hits),
        time_(time),
        length_(static_cast<uint8_t>(title.size())) {}
  ThemeItem(const ThemeItem&) = delete;
  ThemeItem& operator=(const ThemeItem&) = delete;

  std::string_view title() const { return std::string_view(title_, length_); }
  PackedDateTime time() const { return time_; }
  int32_t hits() const { return hits_; }
  // One more play at `time`, also when `time` is earlier than the stored one.
  void CountPlay(PackedDateTime time) {
    ++hits_;
    time_ = time;
  }

 private:
  friend class ThemeTable;
  // Its items never stand in a table, so it keeps the year it counts in the
  // same two fields: the year in at_least_, the hits when it began in block_.
  friend class PlayCounts;

  const char* title_;
  int32_t hits_;
  PackedDateTime time_;
  uint32_t block_ = 0;     // the table's block that holds the item's position
  uint16_t at_least_ = 0;  // its offset in that block is this or more
  uint8_t length_;
};

// -1 when `a` (the item standing in the table) belongs before `b` (the key),
// +1 when after, 0 when they are equal: hits descending, then time descending,
// the times taken as unsigned 32-bit values so that 2044 and later sort after
// 2043.
inline int Compare(const ThemeItem& a, const ThemeItem& b) {
  if (a.hits() != b.hits()) return a.hits() > b.hits() ? -1 : 1;
  if (a.time() != b.time()) return a.time() > b.time() ? -1 : 1;
  return 0;
}

#endif  // PLOG_TALLY_THEME_ITEM_H_

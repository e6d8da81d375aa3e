// ThemeTable: the tally of one run of plogds. For each distinct title
// ("theme") it counts the plays let through the day window and keeps the stamp
// of the last one counted; Resort then puts the titles into the order of the
// top list.
//
// The table is a positional array of items kept in order by Compare and a
// binary search (Search, Insert). While plays are counted it is not kept
// sorted: a title counted again is updated where it stands, and later searches
// run over that out-of-order table probe by probe. The order of titles that
// compare equal follows from exactly those probes, so positions here are those
// of a plain array of references that moves every reference after an insertion
// point up by one. Positions live in blocks of references with an index of
// block sizes, so that a position is found and an item inserted in about
// logarithmic time plus a block's length, and AddTheme finds a title through
// an exact-match index instead of a scan.
//
// Ownership: the table owns its items and each item its title copy. Memory is
// taken from the heap as needed; an exhausted heap ends the program (see
// stats/heap_in_use.h), so nothing here reports it.
#ifndef PLOG_STATS_THEME_TABLE_H_
#define PLOG_STATS_THEME_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "common/packed_date_time.h"
#include "common/short_text.h"
#include "stats/title_index.h"

// One distinct title, its own copy of the title's bytes (1 to 255), the number
// of counted plays and the stamp of the last one in play-log order (not
// necessarily the latest stamp seen).
class ThemeItem {
 public:
  ThemeItem(std::string_view title, PackedDateTime time, int32_t hits = 1);
  ThemeItem(const ThemeItem&) = delete;
  ThemeItem& operator=(const ThemeItem&) = delete;

  std::string_view title() const { return std::string_view(title_.get(), length_); }
  PackedDateTime time() const { return time_; }
  int32_t hits() const { return hits_; }
  // One more play at `time`, also when `time` is earlier than the stored one.
  void CountPlay(PackedDateTime time) {
    ++hits_;
    time_ = time;
  }

 private:
  std::unique_ptr<char[]> title_;
  uint8_t length_;
  int32_t hits_;
  PackedDateTime time_;
};

// -1 when `a` (the item standing in the table) belongs before `b` (the key),
// +1 when after, 0 when they are equal: hits descending, then time descending,
// the times taken as unsigned 32-bit values so that 2044 and later sort after
// 2043.
int Compare(const ThemeItem& a, const ThemeItem& b);

class ThemeTable {
 public:
  static constexpr int32_t kInitialCapacity = 256;
  static constexpr int32_t kGrowth = 256;
  static constexpr int32_t kMaxCapacity = 134217728;  // 2 to the power 27
  static constexpr size_t kBlockSize = 512;

  // An empty table with capacity 256. `block_size` only shapes the storage
  // (blocks hold from about `block_size` to 2 * `block_size` references);
  // positions do not depend on it.
  explicit ThemeTable(size_t block_size = kBlockSize);
  // Disposes every item in position order.
  ~ThemeTable();
  ThemeTable(const ThemeTable&) = delete;
  ThemeTable& operator=(const ThemeTable&) = delete;

  // Counts one play. An empty title changes nothing. A title already held gets
  // one more hit and `time`, and keeps its position; a new one gets an item
  // with one hit, placed by Insert over the table in its current order.
  void AddTheme(const ShortText& title, PackedDateTime time);

  // Binary search over positions, binding also on an out-of-order table:
  // L := 0, H := count - 1; while L <= H, probe I := (L + H) / 2 and go right
  // (L := I + 1) only when the item at I belongs before the key, else left
  // (H := I - 1). Gives L.
  int32_t Search(const ThemeItem& key) const;
  // Places `item` at the position Search gives, before every item equal to it.
  // A table full at kMaxCapacity refuses it: false, and the item is released.
  bool Insert(std::unique_ptr<ThemeItem> item);

  // The item at `index`, or none outside 0 to count - 1. The table keeps it.
  const ThemeItem* At(int32_t index) const;
  int32_t count() const { return count_; }
  // The slots a plain array would hold: 256, grown by 256 whenever an
  // insertion finds it full.
  int32_t capacity() const { return capacity_; }

 private:
  friend void Resort(std::unique_ptr<ThemeTable>& table);

  struct Place {
    size_t block;
    size_t offset;
  };
  Place Locate(int32_t index) const;
  void RebuildBlockIndex();
  void AddToBlockIndex(size_t block, int32_t delta);
  // Takes over `items`, in this order, as the table's positions.
  void Fill(std::vector<ThemeItem*>&& items);

  size_t block_size_;
  std::vector<std::vector<ThemeItem*>> blocks_;
  std::vector<int32_t> block_index_;  // Fenwick sums of block sizes, from 1
  int32_t count_ = 0;
  int32_t capacity_ = kInitialCapacity;
  TitleIndex titles_;
};

// Replaces `table` by a new table holding the same items in sorted order, as
// if each item of the old table, from position 0 upward, were placed into a
// fresh table by Insert: hits descending, then time descending, and items
// equal in both in the reverse of their order in the old table.
void Resort(std::unique_ptr<ThemeTable>& table);

#endif  // PLOG_STATS_THEME_TABLE_H_

// ThemeTable: the tally of one run of plogds. For each distinct title
// ("theme") it counts the plays let through the day window and keeps the stamp
// of the last one counted; Resort then puts the titles into the order of the
// top list.
//
// The table is a positional array of items kept in order by Compare and a
// binary search (Search). While plays are counted it is not kept sorted: a
// title counted again is updated where it stands, and later searches run over
// that out-of-order table probe by probe. The order of titles that compare
// equal follows from exactly those probes, so positions here are those of a
// plain array of references that moves every reference after an insertion
// point up by one.
//
// How it is stored: positions live in blocks of item references with the
// position where each block starts, so that a probe finds its block by a
// search that narrows with the probes and an insertion moves one block's
// entries. Beside each reference a block keeps the one thing a probe for a new
// title (one hit) asks of the item: its time while it has one hit, or that it
// has more. AddTheme finds a title through the title index
// (tally/title_index.h), which owns the items.
//
// Most of the time of a large tally goes into waiting for memory: for the
// slot of a title in the index, then for its item. So AddTheme holds the last
// few plays back (tally/hold_back.h), asks the memory for their slots and
// items ahead, and counts each a few plays later, in the order they came. Every read of the table
// (count, capacity, At, Search, Resort) counts the plays held back first, so
// none sees the difference.
//
// Ownership: the table owns its items, their titles and its blocks. Memory is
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
#include "tally/hold_back.h"
#include "tally/theme_item.h"
#include "tally/title_hash.h"
#include "tally/title_index.h"

class ThemeTable {
 public:
  static constexpr int32_t kInitialCapacity = 256;
  static constexpr int32_t kGrowth = 256;
  static constexpr int32_t kMaxCapacity = 134217728;  // 2 to the power 27
  static constexpr size_t kBlockSize = 256;
  static constexpr size_t kMaxBlockSize = 32768;
  static constexpr int32_t kAllRows = 2147483647;

  // An empty table with capacity 256. `block_size` (up to kMaxBlockSize) only
  // shapes the storage: blocks hold about `block_size` to 2 * `block_size`
  // references. Positions depend neither on it nor on `key`, the key of the
  // title hash.
  explicit ThemeTable(size_t block_size = kBlockSize,
                      const TitleHashKey& key = TitleHashKey::Random());
  ThemeTable(const ThemeTable&) = delete;
  ThemeTable& operator=(const ThemeTable&) = delete;

  // Counts one play. An empty title changes nothing. A title already held gets
  // one more hit and `time`, and keeps its position; a new one gets an item
  // with one hit, placed at the position Search gives over the table in its
  // current order, before every item equal to it. A table full at
  // kMaxCapacity does not count a new title; a table that Resort cut to fewer
  // rows than it held items counts no play at all (see Resort).
  void AddTheme(const ShortText& title, PackedDateTime time) { AddPlay(title.view(), time); }
  // AddTheme for a title in place, such as in the reader's buffer, without a
  // copy into a ShortText; a title of more than 255 bytes counts as its first
  // 255.
  void AddPlay(std::string_view title, PackedDateTime time);

  // Binary search over positions, binding also on an out-of-order table:
  // L := 0, H := count - 1; while L <= H, probe I := (L + H) / 2 and go right
  // (L := I + 1) only when the item at I belongs before the key, else left
  // (H := I - 1). Gives L.
  int32_t Search(const ThemeItem& key) const;

  // The item at `index`, or none outside 0 to count - 1. The table keeps it.
  const ThemeItem* At(int32_t index) const;
  int32_t count() const {
    CountHeldPlays();
    return count_;
  }
  // The slots a plain array would hold: 256, grown by 256 whenever an
  // insertion finds it full.
  int32_t capacity() const {
    CountHeldPlays();
    return capacity_;
  }

 private:
  using Ref = TitleIndex::Ref;
  friend void Resort(std::unique_ptr<ThemeTable>& table, int32_t rows);

  struct Block {
    uint32_t size = 0;
    // References at [0, capacity), probe keys at [capacity, 2 * capacity).
    std::unique_ptr<uint32_t[]> entries;
  };

  // A play that AddTheme holds back.
  struct Play {
    PackedDateTime time;
    HeldTitle title;
  };

  ThemeTable(size_t block_size, TitleIndex&& titles);
  // Counting the plays held back changes nothing a reader can see, so the
  // readers, const, may do it (a table defined const holds none back).
  void CountHeldPlays() const {
    if (held_.held() != 0) const_cast<ThemeTable*>(this)->CountHeld();
  }
  void CountHeld();
  void Count(const Play& play);
  // The block (in position order) in which position `index` lies, looked for
  // among `first` to `last`.
  size_t BlockAt(int32_t index, size_t first, size_t last) const;
  template <typename Before>
  int32_t SearchWith(Before before) const;
  uint32_t* Refs(const Block& block) const { return block.entries.get(); }
  uint32_t* Keys(const Block& block) const { return block.entries.get() + block_capacity_; }
  static constexpr size_t kGroup = 64;
  int32_t Start(size_t in_order) const {
    return group_starts_[in_order / kGroup] + starts_[in_order];
  }
  void RebuildStarts();
  uint32_t NewBlock();
  void Insert(Ref ref, int32_t position);
  void SplitBlock(size_t in_order);
  // The item's key in its block once it has more than one hit.
  void MarkSeveralHits(Ref ref);
  // Takes over `refs`, in this order, as the table's positions.
  void Fill(const std::vector<Ref>& refs);

  size_t block_size_;
  size_t block_capacity_;
  std::vector<Block> blocks_;    // by number; a block keeps its number
  std::vector<uint32_t> order_;  // block numbers in position order
  // The first position of each block in that order: that of its group of
  // kGroup blocks, and its own from there, so that an insertion moves on the
  // starts of at most kGroup blocks and of the later groups.
  std::vector<int32_t> group_starts_;
  std::vector<int32_t> starts_;
  int32_t count_ = 0;
  int32_t capacity_ = kInitialCapacity;
  TitleIndex titles_;
  HoldBack<Play> held_;
  // Set by a Resort that left items without a position: their block numbers
  // are those of the old table's blocks, so counting them would write there.
  bool read_only_ = false;
};

// Replaces `table` by a new table holding, in sorted order, the first `rows`
// of its items (all of them when it holds fewer), as if each item of the old
// table, from position 0 upward, were placed into a fresh table by Search and
// insertion: hits descending, then time descending, and items equal in both
// in the reverse of their order in the old table. The items left without a
// position stay the table's until it is disposed. A table that kept fewer
// rows than it held items is for reading only: AddTheme and AddPlay change
// nothing in it.
void Resort(std::unique_ptr<ThemeTable>& table, int32_t rows = ThemeTable::kAllRows);

#endif  // PLOG_STATS_THEME_TABLE_H_

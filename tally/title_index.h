// TitleIndex: the items of one tally by title, matched by exact bytes (no
// folding of case, blanks or code page). It owns the items, which live in its
// arena (tally/theme_item_arena.h).
//
// Flat open addressing with linear probing over at most half full slots. A
// slot holds the item's reference and 32 bits of its title's hash, which
// choose the slot when the index grows and skip the title comparison for
// nearly every other title met on the way. The hash is keyed at random per
// index (tally/title_hash.h), so no play log can make the probe runs long.
#ifndef PLOG_TALLY_TITLE_INDEX_H_
#define PLOG_TALLY_TITLE_INDEX_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "common/packed_date_time.h"
#include "tally/theme_item.h"
#include "tally/theme_item_arena.h"
#include "tally/title_hash.h"

class TitleIndex {
 public:
  using Ref = ThemeItemArena::Ref;
  static constexpr Ref kNoItem = ThemeItemArena::kNoItem;

  // Where Find stopped: the hash of the title and, when it found none, the
  // empty slot the title takes. Valid for Add until the index changes.
  struct Place {
    uint32_t hash = 0;
    size_t slot = 0;
  };

  explicit TitleIndex(const TitleHashKey& key = TitleHashKey::Random());
  TitleIndex(TitleIndex&&) = default;
  TitleIndex& operator=(TitleIndex&&) = default;

  // The hash of `title`, which the slots keep.
  uint32_t HashOf(std::string_view title) const { return TitleHash(key_, title); }
  // Ask the memory ahead for what Find will read for a title of hash `hash`:
  // the slot its probe run begins with, and once that is near, the item of
  // the first slot on the run with the same hash.
  // FetchItem gives the reference of the item it asked for (kNoItem: none
  // yet), which is the title's own unless another title has the same hash.
  void FetchSlot(uint32_t hash) const;
  Ref FetchItem(uint32_t hash) const;

  // The item whose title equals `title`, or kNoItem.
  Ref Find(std::string_view title, Place* place) const { return Find(title, HashOf(title), place); }
  // The same for a title whose hash (HashOf) is `hash`.
  Ref Find(std::string_view title, uint32_t hash, Place* place) const;
  // A new item with one hit at `time` for `title`, which Find has just not
  // found at `place`, with `tag_bytes` zeroed bytes beside it (Tag).
  Ref Add(std::string_view title, PackedDateTime time, const Place& place, size_t tag_bytes = 0);

  ThemeItem& operator[](Ref ref) { return items_[ref]; }
  const ThemeItem& operator[](Ref ref) const { return items_[ref]; }
  // The tag bytes of an item added with some, which the caller keeps.
  char* Tag(Ref ref) { return items_.Tag(ref); }
  const char* Tag(Ref ref) const { return items_.Tag(ref); }

 private:
  struct Slot {
    uint32_t hash;
    Ref ref;
  };
  void Grow();

  TitleHashKey key_;
  std::vector<Slot> slots_;
  size_t used_ = 0;
  ThemeItemArena items_;
};

#endif  // PLOG_TALLY_TITLE_INDEX_H_

// ThemeItemArena: the items of one tally, each with its title's bytes right
// after it, taken from the heap in chunks of 64 KiB and released in bulk with
// the arena. An item is named by a 32-bit reference, so that the title index
// and the table's positions hold 4 bytes per item; finding a title's counts
// then touches one place in memory.
//
// The chunks come from operator new, so plogds' heap measure counts them while
// they live.
#ifndef PLOG_TALLY_THEME_ITEM_ARENA_H_
#define PLOG_TALLY_THEME_ITEM_ARENA_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "common/packed_date_time.h"
#include "tally/theme_item.h"

class ThemeItemArena {
 public:
  using Ref = uint32_t;
  static constexpr Ref kNoItem = 0xFFFFFFFF;

  ThemeItemArena() = default;
  ThemeItemArena(ThemeItemArena&&) = default;
  ThemeItemArena& operator=(ThemeItemArena&&) = default;

  // A new item with one hit at `time` and its own copy of `title` (1 to 255
  // bytes); between the two, `tag_bytes` zeroed bytes that the item's owner
  // keeps beside it (Tag), in the same place in memory.
  Ref Add(std::string_view title, PackedDateTime time, size_t tag_bytes = 0);

  ThemeItem& operator[](Ref ref) {
    return *reinterpret_cast<ThemeItem*>(chunks_[ref >> kUnitBits].get() +
                                         (ref & kUnitMask) * kUnit);
  }
  const ThemeItem& operator[](Ref ref) const {
    return *reinterpret_cast<const ThemeItem*>(chunks_[ref >> kUnitBits].get() +
                                               (ref & kUnitMask) * kUnit);
  }
  // The tag bytes of an item added with some.
  char* Tag(Ref ref) { return reinterpret_cast<char*>(&(*this)[ref]) + sizeof(ThemeItem); }
  const char* Tag(Ref ref) const {
    return reinterpret_cast<const char*>(&(*this)[ref]) + sizeof(ThemeItem);
  }

 private:
  // Items start on multiples of 8 bytes; a reference is the chunk's number
  // and the item's offset in units of 8.
  static constexpr size_t kUnit = 8;
  static constexpr int kUnitBits = 13;
  static constexpr size_t kChunkBytes = kUnit << kUnitBits;
  static constexpr Ref kUnitMask = (Ref{1} << kUnitBits) - 1;
  static_assert(alignof(ThemeItem) <= kUnit);

  std::vector<std::unique_ptr<char[]>> chunks_;
  size_t used_ = kChunkBytes;  // bytes taken in the last chunk
};

#endif  // PLOG_TALLY_THEME_ITEM_ARENA_H_

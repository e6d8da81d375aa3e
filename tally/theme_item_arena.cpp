/*
 * Lays an item, its tag bytes and its title in one run of a chunk and packs the place into a
 * reference.
 */
#include "tally/theme_item_arena.h"

#include <cstring>
#include <new>

ThemeItemArena::Ref ThemeItemArena::Add(std::string_view title, PackedDateTime time,
                                        size_t tag_bytes) {
  size_t size = (sizeof(ThemeItem) + tag_bytes + title.size() + kUnit - 1) / kUnit * kUnit;
  // The first Add comes here too, as used_ starts out at a full chunk.
  if (used_ + size > kChunkBytes) {
    chunks_.push_back(std::make_unique_for_overwrite<char[]>(kChunkBytes));
    used_ = 0;
  }
  char* place = chunks_.back().get() + used_;
  char* copy = place + sizeof(ThemeItem) + tag_bytes;
  std::memset(place + sizeof(ThemeItem), 0, tag_bytes);
  std::memcpy(copy, title.data(), title.size());
  new (place) ThemeItem(std::string_view(copy, title.size()), time);
  // An item at byte 48 of the third chunk gets (2 << 13) | 6 = 16390.
  Ref ref = static_cast<Ref>(((chunks_.size() - 1) << kUnitBits) | (used_ / kUnit));
  used_ += size;
  return ref;
}

/*
 * Maps a title's bytes to an item pointer through a table whose size is a power of two, so a mask
 * can stand in for a remainder. Find and Add share one probe walk, which stops at the title's own
 * slot or at the empty slot where it would go.
 */
#include "stats/title_index.h"

#include <cstdint>

#include "stats/theme_table.h"

namespace {

constexpr size_t kFirstSlots = 1024;

uint64_t HashOf(std::string_view title) {
  // FNV-1a, then a final mix so that the low bits pick the slot well.
  uint64_t hash = 14695981039346656037ull;
  for (char byte : title) {
    hash ^= static_cast<uint8_t>(byte);
    hash *= 1099511628211ull;
  }
  hash ^= hash >> 29;
  hash *= 0xBF58476D1CE4E5B9ull;
  return hash ^ (hash >> 32);
}

}  // namespace

size_t TitleIndex::SlotOf(std::string_view title) const {
  size_t mask = slots_.size() - 1;
  size_t slot = static_cast<size_t>(HashOf(title)) & mask;
  while (slots_[slot] != nullptr && slots_[slot]->title() != title) slot = (slot + 1) & mask;
  return slot;
}

ThemeItem* TitleIndex::Find(std::string_view title) const {
  if (slots_.empty()) return nullptr;
  return slots_[SlotOf(title)];
}

void TitleIndex::Add(ThemeItem* item) {
  // Growing before the insert keeps empty slots in the table, and these end SlotOf's loop for a
  // title that is not held. The 513th item doubles 1024 slots to 2048, since 513 * 2 = 1026.
  if ((used_ + 1) * 2 > slots_.size()) {
    std::vector<ThemeItem*> old(slots_.empty() ? kFirstSlots : slots_.size() * 2, nullptr);
    old.swap(slots_);
    for (ThemeItem* held : old) {
      if (held != nullptr) slots_[SlotOf(held->title())] = held;
    }
  }
  slots_[SlotOf(item->title())] = item;
  ++used_;
}

/*
 * Looks up and adds titles in a table of hashes and references, with the items themselves in an
 * arena. A caller may prefetch the slot and then the item, calls Find, and on a miss hands the
 * resulting Place to Add, which saves a second probe unless the table has to grow. As each slot
 * keeps its hash, Grow moves slots without reading any title.
 */
#include "tally/title_index.h"

#include <cstring>

namespace {

constexpr size_t kFirstSlots = 1024;

// Equal titles, compared eight bytes at a time in place of memcmp: the
// Windows C library's memcmp (msvcrt under Wine) goes byte by byte, and nearly
// every play compares one whole title.
bool SameTitle(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  size_t i = 0;
  for (; i + 8 <= a.size(); i += 8) {
    uint64_t x, y;
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    if (x != y) return false;
  }
  for (; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace

TitleIndex::TitleIndex(const TitleHashKey& key) : key_(key) {}

void TitleIndex::FetchSlot(uint32_t hash) const {
  if (!slots_.empty()) __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
}

TitleIndex::Ref TitleIndex::FetchItem(uint32_t hash) const {
  if (slots_.empty()) return kNoItem;
  size_t mask = slots_.size() - 1;
  for (size_t s = hash & mask; slots_[s].ref != kNoItem; s = (s + 1) & mask) {
    // Only hashes are compared, so the item's memory is not read here, just asked for.
    if (slots_[s].hash == hash) {
      const char* item = reinterpret_cast<const char*>(&items_[slots_[s].ref]);
      __builtin_prefetch(item);
      // An item and its title can lie across two cache lines, so the byte 63 further on is asked
      // for as well.
      __builtin_prefetch(item + 63);
      return slots_[s].ref;
    }
  }
  return kNoItem;
}

TitleIndex::Ref TitleIndex::Find(std::string_view title, uint32_t hash, Place* place) const {
  place->hash = hash;
  // place->slot is left alone here; Add finds no room in an empty table, grows it and probes
  // afresh.
  if (slots_.empty()) return kNoItem;
  size_t mask = slots_.size() - 1;
  for (size_t s = place->hash & mask;; s = (s + 1) & mask) {
    const Slot& slot = slots_[s];
    if (slot.ref == kNoItem) {
      place->slot = s;
      return kNoItem;
    }
    if (slot.hash == place->hash && SameTitle(items_[slot.ref].title(), title)) return slot.ref;
  }
}

TitleIndex::Ref TitleIndex::Add(std::string_view title, PackedDateTime time, const Place& place,
                                size_t tag_bytes) {
  Ref ref = items_.Add(title, time, tag_bytes);
  size_t slot = place.slot;
  // Growing changes the mask, so the slot from Find no longer holds and the run is walked again
  // from the stored hash. The first empty slot will do, as the title is known to be absent.
  if ((used_ + 1) * 2 > slots_.size()) {
    Grow();
    size_t mask = slots_.size() - 1;
    for (slot = place.hash & mask; slots_[slot].ref != kNoItem; slot = (slot + 1) & mask) {
    }
  }
  slots_[slot] = Slot{place.hash, ref};
  ++used_;
  return ref;
}

void TitleIndex::Grow() {
  std::vector<Slot> old(slots_.empty() ? kFirstSlots : slots_.size() * 2, Slot{0, kNoItem});
  old.swap(slots_);
  size_t mask = slots_.size() - 1;
  for (const Slot& held : old) {
    if (held.ref == kNoItem) continue;
    size_t s = held.hash & mask;
    while (slots_[s].ref != kNoItem) s = (s + 1) & mask;
    slots_[s] = held;
  }
}

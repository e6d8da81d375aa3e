// HoldBack: the few plays a tally holds back before it counts them, so that
// the memory a play's count will read (the slot of its title in the index,
// then the title's item) can be asked for ahead while the next plays come in.
// Most of the time of a large tally goes into waiting for that memory.
//
//   Entry& next = held.Take([&](Entry& oldest) { Count(oldest); });
//   ... fill `next`, then index.FetchSlot(next.title.hash) ...
//   if (Entry* back = held.HalfWay()) index.FetchItem(back->title.hash);
//   ... and before anyone reads the tally: held.CountAll(count).
//
// Plays are counted in the order they came. HeldTitle is the part of an entry
// that keeps a title's bytes (the caller's may be gone by the count) and its
// hash.
#ifndef PLOG_TALLY_HOLD_BACK_H_
#define PLOG_TALLY_HOLD_BACK_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

struct HeldTitle {
  static constexpr size_t kMaxLength = 255;

  uint32_t hash = 0;
  uint8_t length = 0;
  char bytes[kMaxLength];

  std::string_view view() const { return std::string_view(bytes, length); }
  // `title` is 1 to 255 bytes. Copied eight bytes at a time in place of
  // memcpy: the Windows C library's (msvcrt under Wine) costs a call and its
  // set-up for every play.
  void Set(std::string_view title, uint32_t title_hash) {
    hash = title_hash;
    length = static_cast<uint8_t>(title.size());
    size_t i = 0;
    for (; i + 8 <= title.size(); i += 8) std::memcpy(bytes + i, title.data() + i, 8);
    for (; i < title.size(); ++i) bytes[i] = title[i];
  }
};

template <typename Entry>
class HoldBack {
 public:
  static constexpr size_t kAhead = 16;  // a power of 2

  size_t held() const { return held_; }

  // The entry for the next play; when all are taken, the oldest is first
  // handed to `count` (as Entry&).
  template <typename Count>
  Entry& Take(Count&& count) {
    if (held_ == kAhead) {
      count(entries_[oldest_]);
      oldest_ = (oldest_ + 1) & (kAhead - 1);
      --held_;
    }
    return entries_[(oldest_ + held_++) & (kAhead - 1)];
  }

  // The entry taken `plays` plays before the last one (0: the last one);
  // null while fewer are held.
  Entry* Back(size_t plays) {
    if (held_ <= plays) return nullptr;
    return &entries_[(oldest_ + held_ - 1 - plays) & (kAhead - 1)];
  }
  // The entry taken half the hold-back ago, whose slot has come by now.
  Entry* HalfWay() { return Back(kAhead / 2); }

  // Hands every held entry to `count`, oldest first.
  template <typename Count>
  void CountAll(Count&& count) {
    for (; held_ > 0; --held_) {
      count(entries_[oldest_]);
      oldest_ = (oldest_ + 1) & (kAhead - 1);
    }
  }

 private:
  Entry entries_[kAhead];
  size_t oldest_ = 0;  // the first of the entries held
  size_t held_ = 0;    // how many
};

#endif  // PLOG_TALLY_HOLD_BACK_H_

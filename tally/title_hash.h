// TitleHash: the hash of a title's bytes that places it in the title index,
// under a key drawn at random for every run, so that nobody can write a play
// log whose titles all land in one place of the index: a log crafted for one
// key is an ordinary log under another.
//
// The hash sums one product per 8 bytes of the title, each half of the 8
// bytes offset by its own key word (the NH hash of UMAC: two titles of the same
// length collide under about one key in 2^32), then adds the length and
// folds the sum into 32 bits so that every bit of the result depends on all
// of it.
#ifndef PLOG_TALLY_TITLE_HASH_H_
#define PLOG_TALLY_TITLE_HASH_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

struct TitleHashKey {
  // One word for every 4 bytes of the longest title (255 bytes, taken as 256).
  static constexpr size_t kWords = 64;
  uint32_t words[kWords];
  uint32_t mix[2];

  // A key from the system's random source (tally/random_seed.h).
  static TitleHashKey Random();
};

// The hash of `title` (at most 255 bytes) under `key`.
uint32_t TitleHash(const TitleHashKey& key, std::string_view title);

#endif  // PLOG_TALLY_TITLE_HASH_H_

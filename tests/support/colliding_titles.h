// Titles that all hash alike under one key of the title hash
// (tally/title_hash.h): the play log a hostile user would write if the key
// were known. Under any other key they are ordinary titles. Used by the tests
// of the title index and by the benchmark of plogds on a crafted log.
#ifndef PLOG_TESTS_SUPPORT_COLLIDING_TITLES_H_
#define PLOG_TESTS_SUPPORT_COLLIDING_TITLES_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tally/title_hash.h"

// `count` distinct titles of `prefix` (blank-filled to a multiple of 8 bytes,
// at most 232) and 16 crafted bytes. Each is a run of products, two per
// title, chosen so that the sum they make under `key` is the same for all.
inline std::vector<std::string> CollidingTitles(const TitleHashKey& key, size_t count,
                                                std::string_view prefix) {
  std::string head(prefix);
  head.resize((head.size() + 7) / 8 * 8, ' ');
  const uint32_t* words = key.words + head.size() / 4;
  std::vector<std::string> titles;
  for (size_t i = 0; i < count; ++i) {
    // The first product is u * 1 and the second 1 * (2^32 - 1 - u): together
    // always 2^32 - 1.
    uint32_t u = static_cast<uint32_t>(i) * 2654435761u;
    uint32_t crafted[4] = {u - words[0], 1 - words[1], 1 - words[2], 0xFFFFFFFFu - u - words[3]};
    std::string title = head;
    title.append(reinterpret_cast<const char*>(crafted), sizeof crafted);
    titles.push_back(title);
  }
  return titles;
}

#endif  // PLOG_TESTS_SUPPORT_COLLIDING_TITLES_H_

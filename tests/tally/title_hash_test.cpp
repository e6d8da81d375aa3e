#include "tally/title_hash.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "tests/support/colliding_titles.h"

namespace {

TEST(TitleHashTest, EveryRunDrawsItsOwnKey) {
  TitleHashKey first = TitleHashKey::Random();
  TitleHashKey second = TitleHashKey::Random();
  EXPECT_NE(std::memcmp(&first, &second, sizeof first), 0);
}

TEST(TitleHashTest, TitlesCraftedForOneKeyAreOrdinaryUnderAnother) {
  TitleHashKey crafted_for = TitleHashKey::Random();
  std::vector<std::string> titles = CollidingTitles(crafted_for, 2000, "Artist - Title ");
  std::set<uint32_t> under_their_key;
  std::set<uint32_t> under_another;
  TitleHashKey another = TitleHashKey::Random();
  for (const std::string& title : titles) {
    under_their_key.insert(TitleHash(crafted_for, title));
    under_another.insert(TitleHash(another, title));
  }
  EXPECT_EQ(under_their_key.size(), 1u);
  // 2000 hashes of 32 bits: two alike now and then, never three.
  EXPECT_GE(under_another.size(), titles.size() - 1);
}

TEST(TitleHashTest, EveryByteAndTheLengthCount) {
  TitleHashKey key = TitleHashKey::Random();
  // Titles that differ only in a byte that a filled last group of 8 would
  // also hold, in the order of bytes, in case, or in a byte past the 8th.
  const std::string kPairs[][2] = {
      {"a", std::string("a\0", 2)},
      {"ab", "ba"},
      {"Song", "song"},
      {"Artist - Title 1", "Artist - Title 2"},
      {std::string(255, 'x'), std::string(254, 'x') + "y"},
      {std::string(200, 'x'), std::string(201, 'x')},
  };
  for (const auto& pair : kPairs) {
    SCOPED_TRACE(pair[1]);
    EXPECT_NE(TitleHash(key, pair[0]), TitleHash(key, pair[1]));
    EXPECT_EQ(TitleHash(key, pair[0]), TitleHash(key, std::string(pair[0])));
  }
}

}  // namespace

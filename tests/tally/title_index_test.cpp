#include "tally/title_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/colliding_titles.h"

namespace {

constexpr PackedDateTime kTime = 0x28810000;

// Every title in one probe run, across the index's growth from 1024 slots.
TEST(TitleIndexTest, FindsEachOfTitlesThatAllHashAlike) {
  TitleHashKey key = TitleHashKey::Random();
  std::vector<std::string> titles = CollidingTitles(key, 1500, "Crafted ");
  TitleIndex index(key);
  std::vector<TitleIndex::Ref> refs;
  for (const std::string& title : titles) {
    TitleIndex::Place place;
    ASSERT_EQ(index.Find(title, &place), TitleIndex::kNoItem) << refs.size();
    refs.push_back(index.Add(title, kTime + static_cast<PackedDateTime>(refs.size()), place));
  }
  for (size_t i = 0; i < titles.size(); ++i) {
    TitleIndex::Place place;
    ASSERT_EQ(index.Find(titles[i], &place), refs[i]) << i;
    EXPECT_EQ(index[refs[i]].title(), titles[i]);
    EXPECT_EQ(index[refs[i]].time(), kTime + i);
    EXPECT_EQ(index[refs[i]].hits(), 1);
  }
  TitleIndex::Place place;
  std::string unknown = CollidingTitles(key, 1501, "Crafted ").back();
  EXPECT_EQ(index.Find(unknown, &place), TitleIndex::kNoItem);
}

// Titles of every length, each with its own copy of its bytes, over several
// chunks of the arena.
TEST(TitleIndexTest, KeepsACopyOfEveryLength) {
  TitleIndex index;
  std::vector<std::string> titles;
  for (char fill = 'a'; fill <= 'f'; ++fill) {
    for (size_t length = 1; length <= 255; ++length) titles.push_back(std::string(length, fill));
  }
  std::vector<TitleIndex::Ref> refs;
  for (const std::string& title : titles) {
    std::string copy = title;
    TitleIndex::Place place;
    ASSERT_EQ(index.Find(copy, &place), TitleIndex::kNoItem);
    refs.push_back(index.Add(copy, kTime, place));
    copy.assign(copy.size(), '?');  // the index holds its own copy
  }
  for (size_t i = 0; i < titles.size(); ++i) {
    TitleIndex::Place place;
    EXPECT_EQ(index.Find(titles[i], &place), refs[i]);
    EXPECT_EQ(index[refs[i]].title(), titles[i]);
  }
}

}  // namespace

#include "tally/title_index.h"

#include <gtest/gtest.h>

#include <cstring>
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

// Tag bytes beside each item start zeroed, keep what their owner writes, and
// never touch the title's copy or a neighbour's, across the index's growth.
// FetchItem names the item it asks for.
TEST(TitleIndexTest, KeepsTagBytesBesideEachItem) {
  TitleIndex index;
  EXPECT_EQ(index.FetchItem(index.HashOf("none")), TitleIndex::kNoItem);
  std::vector<std::string> titles;
  for (size_t length = 1; length <= 255; ++length) {
    titles.push_back(std::string(length, static_cast<char>('a' + length % 26)));
  }
  for (int i = 0; i < 1500; ++i) titles.push_back("title " + std::to_string(i));
  std::vector<TitleIndex::Ref> refs;
  for (const std::string& title : titles) {
    TitleIndex::Place place;
    ASSERT_EQ(index.Find(title, &place), TitleIndex::kNoItem);
    TitleIndex::Ref ref = index.Add(title, kTime, place, 8);
    for (int byte = 0; byte < 8; ++byte) ASSERT_EQ(index.Tag(ref)[byte], 0) << title;
    index.Tag(ref)[0] = static_cast<char>(refs.size());
    std::memset(index.Tag(ref) + 1, 0xFF, 7);
    refs.push_back(ref);
  }
  for (size_t i = 0; i < titles.size(); ++i) {
    TitleIndex::Place place;
    ASSERT_EQ(index.Find(titles[i], &place), refs[i]);
    EXPECT_EQ(index[refs[i]].title(), titles[i]);
    EXPECT_EQ(index.Tag(refs[i])[0], static_cast<char>(i));
    EXPECT_EQ(index.Tag(refs[i])[7], static_cast<char>(0xFF));
    EXPECT_EQ(index.FetchItem(index.HashOf(titles[i])), refs[i]);
  }
  EXPECT_EQ(index.FetchItem(index.HashOf("none")), TitleIndex::kNoItem);
}

}  // namespace

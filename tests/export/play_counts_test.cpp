/*
 * Checks how plays are tallied by key, over all time and by year, and how the leading rows are
 * picked. Plays go in one at a time through Count, or through CountAgain with the reference an
 * earlier Count gave; End closes the counting, and the tests call it before they read any rows.
 * Rows turns a ranking into a short string, so order and numbers are compared at once.
 */
#include "export/play_counts.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// "key:plays" of each row, in order.
std::string Rows(const std::vector<CountedKey>& rows) {
  std::string text;
  for (const CountedKey& row : rows) {
    text.append(text.empty() ? "" : " ").append(row.key).append(":" + std::to_string(row.plays));
  }
  return text;
}

struct CountedPlay {
  const char* key;
  int year;
};

// Each play gets a stamp one above the last, from 1001 on, so between keys with equal plays the
// one met later in the list ranks first.
PlayCounts CountAll(const std::vector<CountedPlay>& plays) {
  PlayCounts counts;
  PackedDateTime stamp = 1000;
  for (const CountedPlay& play : plays) counts.Count(play.key, ++stamp, play.year);
  counts.End();
  return counts;
}

// Worked out: e leads with three plays; d and c have two each, with d's last stamp 2 against c's
// 1; a and b have one each at stamp 5, so a goes first by its bytes.
TEST(PlayCountsTest, TopByPlaysThenLastPlayedThenBytes) {
  PlayCounts counts;
  counts.Count("b", 5, 2020);
  counts.Count("a", 5, 2020);  // b and a: one play each at the same stamp; bytes decide
  counts.Count("c", 9, 2020);
  counts.Count("d", 1, 2020);
  counts.Count("e", 1, 2020);
  counts.Count("e", 1, 2020);
  counts.Count("e", 1, 2020);
  counts.Count("d", 2, 2020);  // d's last play is later than c's...
  counts.Count("c", 1, 2020);  // ...which counts as it was logged, not its first stamp
  counts.End();
  EXPECT_EQ(counts.size(), 5u);
  EXPECT_EQ(Rows(counts.Top(25)), "e:3 d:2 c:2 a:1 b:1");
  EXPECT_EQ(Rows(counts.Top(2)), "e:3 d:2");
  EXPECT_EQ(Rows(counts.Top(0)), "");
}

// A key is new in the year of its first play: old and other in 2020, new in 2021. So 2023 has a
// row for other but an empty list of new ones.
TEST(PlayCountsTest, EachYearCountsItsOwnPlaysAndNewKeys) {
  PlayCounts counts = CountAll({{"old", 2020},
                                {"old", 2020},
                                {"other", 2020},
                                {"old", 2021},
                                {"new", 2021},
                                {"new", 2021},
                                {"new", 2021},
                                {"other", 2023}});
  const auto& years = counts.years();
  ASSERT_EQ(years.size(), 3u);  // none for 2022
  EXPECT_EQ(Rows(years.at(2020).top), "old:2 other:1");
  EXPECT_EQ(years.at(2020).keys, 2);
  EXPECT_EQ(years.at(2020).new_keys, 2);
  EXPECT_EQ(Rows(years.at(2021).top), "new:3 old:1");
  EXPECT_EQ(years.at(2021).new_keys, 1);
  EXPECT_EQ(Rows(years.at(2021).new_top), "new:3");
  EXPECT_EQ(Rows(years.at(2023).top), "other:1");
  EXPECT_EQ(Rows(years.at(2023).new_top), "");
  EXPECT_EQ(Rows(counts.Top(25)), "new:3 old:3 other:2");  // new played last
}

// A key met again counted by its reference, as the page counts a title's
// artist through the title's tag, counts as a play of its bytes does.
TEST(PlayCountsTest, ACountByReferenceIsACountByKey) {
  const CountedPlay kPlays[] = {{"old", 2020}, {"old", 2020}, {"other", 2020}, {"old", 2021},
                                {"new", 2021}, {"new", 2021}, {"old", 2020},   {"other", 2023}};
  PlayCounts counts(/*tagged=*/true);
  std::map<std::string, PlayCounts::Ref> refs;
  PackedDateTime stamp = 1000;
  for (const CountedPlay& play : kPlays) {
    auto known = refs.find(play.key);
    if (known != refs.end()) {
      counts.CountAgain(known->second, ++stamp, play.year);
      continue;
    }
    PlayCounts::Ref ref = counts.Count(play.key, ++stamp, play.year);
    EXPECT_EQ(counts.Tag(ref), 0u);
    // The tag holds how many keys came before, on top of a value near the 32-bit limit: old ends
    // in 00, other in 01, new in 02.
    counts.SetTag(ref, 0xFFFFFF00u + static_cast<uint32_t>(refs.size()));
    refs[play.key] = ref;
  }
  counts.End();
  EXPECT_EQ(counts.size(), 3u);
  EXPECT_EQ(counts.Tag(refs["old"]), 0xFFFFFF00u);
  EXPECT_EQ(counts.Tag(refs["new"]), 0xFFFFFF02u);
  EXPECT_EQ(counts.KeyOf(refs["other"]), "other");
  EXPECT_EQ(Rows(counts.Top(25)), "old:4 other:2 new:2");
  EXPECT_EQ(Rows(counts.years().at(2020).top), "old:3 other:1");
  EXPECT_EQ(Rows(counts.years().at(2021).top), "new:2 old:1");
  EXPECT_EQ(Rows(counts.years().at(2021).new_top), "new:2");
  EXPECT_EQ(counts.years().at(2023).keys, 1);
}

TEST(PlayCountsTest, AYearMetAgainAddsToWhatItsRowsHold) {
  // A clock set back across a new year: 2021, then 2020 again.
  PlayCounts counts =
      CountAll({{"a", 2020}, {"b", 2020}, {"a", 2021}, {"a", 2020}, {"b", 2020}, {"a", 2021}});
  // Both have two plays in 2020; b's last has stamp 1005, a's 1004.
  EXPECT_EQ(Rows(counts.years().at(2020).top), "b:2 a:2");
  EXPECT_EQ(Rows(counts.years().at(2021).top), "a:2");
}

// Only the plays from index 2 on are ranked: x at 2, z at 3, y at 4 and 5. Over all six x has two
// plays; here it has one and falls behind z, which was played later.
TEST(PlayCountsTest, TopOfSomePlays) {
  PlayCounts counts;
  std::vector<PlayCounts::Counted> later;
  const char* keys[] = {"x", "y", "x", "z", "y", "y"};
  for (int i = 0; i < 6; ++i) {
    PlayCounts::Ref ref = counts.Count(keys[i], static_cast<PackedDateTime>(i), 2024);
    if (i >= 2) later.push_back({ref, static_cast<PackedDateTime>(i)});
  }
  counts.End();
  size_t distinct = 0;
  EXPECT_EQ(Rows(counts.TopOf(later, 25, &distinct)), "y:2 z:1 x:1");
  EXPECT_EQ(distinct, 3u);
}

}  // namespace

#include "export/stored_plays.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

ListenPlay PlayOf(int64_t utc, const std::string& stored, const std::string& artist,
                  const std::string& title, const std::string& album = "",
                  const std::string& player = "") {
  ListenPlay play;
  play.utc_time = utc;
  play.local_time = utc + 3600;
  play.stored_title = stored;
  play.text_known = !title.empty();
  play.artist = artist;
  play.title = title;
  play.album = album;
  play.length_ms = utc * 1000;
  play.played_ms = utc % 2 == 0 ? -1 : utc;
  play.player = player;
  return play;
}

std::string Text(const ListenPlay& play) {
  return std::to_string(play.utc_time) + " " + std::to_string(play.local_time) + " [" +
         play.stored_title + "] " + (play.text_known ? "t" : "-") + " [" + play.artist + "] [" +
         play.title + "] [" + play.album + "] " + std::to_string(play.length_ms) + " " +
         std::to_string(play.played_ms) + " [" + play.player + "]";
}

std::vector<std::string> Texts(const StoredPlays& plays) {
  std::vector<std::string> texts;
  ListenPlay play = PlayOf(0, "left from before", "x", "y", "z", "w");
  for (size_t i = 0; i < plays.size(); ++i) {
    plays.Get(i, &play);  // into a play that holds texts already
    texts.push_back(Text(play));
  }
  return texts;
}

// Each play comes back as it went in, whatever its stored title is made of,
// however long its texts, in however many parts.
TEST(StoredPlaysTest, EachPlayComesBackWhole) {
  const std::string kLong(3 << 20, 'L');  // longer than a block
  const std::vector<ListenPlay> kPlays = {
      PlayOf(1, "A - t", "A", "t", "Album", "mpv"),
      PlayOf(2, "t", "", "t"),
      PlayOf(3, "A - t", "", "A - t"),
      PlayOf(4, "A - t", "", ""),
      PlayOf(5, "A -  t", "A", " t"),
      PlayOf(6, "Caf\x82 - t", "Caf\xC3\xA9", "t", "", "VLC media player"),
      PlayOf(7, "A - t", "A", "t2"),
      PlayOf(8, "", "", ""),
      PlayOf(9, "A - " + kLong, "A", kLong, kLong, "p"),
      PlayOf(10, "B - b", "B", "b", "", ""),
  };
  std::vector<std::string> expected;
  for (const ListenPlay& play : kPlays) expected.push_back(Text(play));

  StoredPlays one;
  for (const ListenPlay& play : kPlays) one.Add(play);
  EXPECT_EQ(Texts(one), expected);

  // Joined in parts at every place, the first part also empty.
  for (size_t split = 0; split <= kPlays.size(); ++split) {
    SCOPED_TRACE(split);
    StoredPlays first, second, joined;
    first.Reserve(4);
    for (size_t i = 0; i < kPlays.size(); ++i) (i < split ? first : second).Add(kPlays[i]);
    joined.Append(std::move(first));
    joined.Append(std::move(second));
    EXPECT_TRUE(first.empty() && second.empty());
    ASSERT_EQ(joined.size(), kPlays.size());
    EXPECT_EQ(Texts(joined), expected);
    for (size_t i = 0; i < kPlays.size(); ++i) EXPECT_EQ(joined.utc_time(i), kPlays[i].utc_time);
    joined.set_played_ms(split == kPlays.size() ? 0 : split, 777);
    EXPECT_EQ(joined[split == kPlays.size() ? 0 : split].played_ms, 777);
    joined.Add(kPlays[0]);  // after the parts
    const StoredPlays copy = joined;
    joined = StoredPlays();
    ASSERT_EQ(copy.size(), kPlays.size() + 1);
    EXPECT_EQ(Text(copy[kPlays.size()]), expected[0]);
  }

  // Filled again after a Clear, in its kept blocks and beyond them: the plays
  // in reverse, so that the long one needs a block larger than the kept.
  std::vector<std::string> reversed(expected.rbegin(), expected.rend());
  StoredPlays again;
  for (const ListenPlay& play : kPlays) again.Add(play);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    again.Clear();
    EXPECT_TRUE(again.empty());
    for (auto play = kPlays.rbegin(); play != kPlays.rend(); ++play) again.Add(*play);
    EXPECT_EQ(Texts(again), reversed);
  }
  StoredPlays first, second;
  first.Add(kPlays[8]);
  first.Clear();  // its kept block after the blocks appended
  first.Add(kPlays[0]);
  second.Add(kPlays[1]);
  first.Append(std::move(second));
  first.Add(kPlays[8]);
  EXPECT_EQ(Texts(first), (std::vector<std::string>{expected[0], expected[1], expected[8]}));
}

}  // namespace

/*
 * Checks which text stands for a play in an export: the artist and title a listen brought, or the
 * stored bytes converted from the code page. ShownNames works over a loaded TitleText, and
 * Remember must see a play with its split stored title before AppendTitle and AppendArtist look
 * the stored strings up. A listen's title is shown where its artist agrees with the split; where
 * the two differ, the stored title is shown instead.
 */
#include "export/shown_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A listen of `stored` whose player gave `artist` and `title`.
Play Listen(const char* stored, const char* artist, const char* title) {
  Play play;
  play.stored_title = stored;
  play.text_known = true;
  play.artist = artist;
  play.title = title;
  return play;
}

TEST(ShownNamesTest, AListenShowsItsOwnTextWholeAndARecordItsStoredBytes) {
  struct Case {
    const char* name;
    std::vector<Play> plays;
    const char* stored;
    const char* title;   // AppendTitle(stored)
    const char* artist;  // AppendArtist of the stored artist
  };
  Play record;
  // The record brings no text of its own, so its names come from the bytes: in page 437 0x94 is o
  // umlaut and 0xA2 is o acute, which become C3 B6 and C3 B3.
  record.stored_title = "Bj\x94rk - J\xa2ga ?";
  const Case kCases[] = {
      {"a record",
       {record},
       "Bj\x94rk - J\xa2ga ?",
       "Bj\xC3\xB6rk - J\xC3\xB3ga ?",
       "Bj\xC3\xB6rk"},
      {"a listen",
       {Listen("Bj\x94rk - J\xa2ga ?", "Bj\xC3\xB6rk", "J\xC3\xB3ga \xE2\x98\x83")},
       "Bj\x94rk - J\xa2ga ?",
       "Bj\xC3\xB6rk - J\xC3\xB3ga \xE2\x98\x83",
       "Bj\xC3\xB6rk"},
      {"the first text stands",
       {Listen("A - b?", "A", "b\xE2\x98\x83"), Listen("A - b?", "A", "b\xE2\x98\x85")},
       "A - b?",
       "A - b\xE2\x98\x83",
       "A"},
      {"a title without artist",
       {Listen("Only ?", "", "Only \xE2\x98\x83")},
       "Only ?",
       "Only \xE2\x98\x83",
       ""},
      // The stored title splits at the first " - ", inside this artist.
      {"an artist with a dash",
       {Listen("A - B - C?", "A - B", "C\xE2\x98\x83")},
       "A - B - C?",
       "A - B - C?",
       "A"},
      {"an artist the stored title lacks",
       {Listen("X - y?", "", "X - y\xE2\x98\x83")},
       "X - y?",
       "X - y?",
       "X"},
      {"bytes that are no UTF-8",
       {Listen("B\xFF - t?", "B\xFF", "t\xE2\x98")},
       "B\xFF - t?",
       "B\xEF\xBF\xBD - t\xEF\xBF\xBD\xEF\xBF\xBD",  // each byte of the cut sequence
       "B\xEF\xBF\xBD"},
  };
  TitleText text;
  ASSERT_TRUE(text.Load(437));
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ShownNames names(text);
    // Order matters: both listens of "A - b?" bring a title, and the one remembered first, ending
    // in E2 98 83, is kept.
    for (const Play& play : c.plays) names.Remember(play, SplitTitle(play.stored_title));
    std::string title, artist;
    names.AppendTitle(c.stored, &title);
    names.AppendArtist(SplitTitle(c.stored).artist, &artist);
    EXPECT_EQ(title, c.title);
    EXPECT_EQ(artist, c.artist);
  }
}

TEST(ShownNamesTest, AnAlbumKeySplitsIntoNameAndArtist) {
  // The literal breaks off after \x1F since a hex escape takes in every hex digit that follows,
  // and B and a are such digits.
  EXPECT_EQ(ShownNames::SplitAlbum("Fi\xC3\xA8vre\x1F"
                                   "Band")
                .name,
            "Fi\xC3\xA8vre");
  EXPECT_EQ(ShownNames::SplitAlbum("Fi\xC3\xA8vre\x1F"
                                   "Band")
                .artist,
            "Band");
  EXPECT_EQ(ShownNames::SplitAlbum("Alone\x1F").artist, "");
}

}  // namespace

/*
 * Checks the JSON script element that holds the plays of a range. Written counts each play's
 * title, artist and album, hands their numbers with day and stamp to the range, ends the counts
 * and writes the object into a string. One test compares the whole output, the other looks for the
 * pieces each case is about.
 */
#include "export/range_plays.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/export/export_fakes.h"

namespace {

struct Played {
  const char* title;
  int32_t day;
  PackedDateTime stamp;
  const char* album = nullptr;
};

// The object written for `plays`, counted as the page counts them, with the
// titles read in `code_page`.
std::string Written(const std::vector<Played>& plays, int code_page = 437) {
  TitleText text;
  EXPECT_TRUE(text.Load(code_page));
  ShownNames names(text);
  PlayCounts titles(/*tagged=*/true), artists, albums;
  RangePlays range;
  for (const Played& play : plays) {
    TitleParts parts = SplitTitle(play.title);
    // The size before the count tells below whether this play brought a new title. Only then is
    // the artist tagged, since the same title text gives the same artist each time.
    size_t known = titles.size();
    PlayCounts::Ref title = titles.Count(play.title, play.stamp, 2026);
    PlayCounts::Ref artist =
        parts.artist.empty() ? TitleIndex::kNoItem : artists.Count(parts.artist, play.stamp, 2026);
    PlayCounts::Ref album = TitleIndex::kNoItem;
    if (play.album != nullptr) {
      // The artist is part of the key, so albums of the same name by two artists count apart.
      std::string key =
          std::string(play.album) + ShownNames::kAlbumArtist + std::string(parts.artist);
      album = albums.Count(key, play.stamp, 2026);
    }
    // kNoItem + 1 wraps to 0, which stands for none.
    if (titles.size() > known) titles.SetTag(title, artist + 1);
    range.Add(titles.NumberOf(title), album, play.day, play.stamp);
  }
  titles.End();
  artists.End();
  albums.End();
  StringSink sink;
  OutputBuffer out(sink);
  range.Write(titles, artists, albums, names, text, out);
  out.Flush();
  return sink.text;
}

// Titles are numbered x 0, y 1, Solo 2, hence seq 0102. In by, each title has its artist's number
// plus one, or 0 for none: 1, 2, 0.
TEST(RangePlaysTest, WritesEveryPlayByItsNumbers) {
  EXPECT_EQ(
      Written({{"A - x", 100, 10}, {"B - y", 100, 20}, {"A - x", 101, 30}, {"Solo", 101, 40}}),
      "<script type=\"application/json\" id=\"plays\">{\"titles\":[\"x\",\"y\",\"Solo\"],"
      "\"by\":\"120\",\"artists\":[\"A\",\"B\"],\"albums\":[],\"seq\":\"0102\",\"ties\":[]}"
      "</script>\n");
}

TEST(RangePlaysTest, TellsWhatThePlaysCannot) {
  // Played keeps bare pointers, so all names are made before the first c_str() is taken, and they
  // live to the end of the test.
  std::vector<std::string> names;
  for (int i = 0; i < 65; ++i) names.push_back("T - " + std::to_string(i));
  std::vector<Played> many;
  for (int i = 0; i < 65; ++i)
    many.push_back({names[i].c_str(), 100, static_cast<PackedDateTime>(i)});
  struct Case {
    const char* name;
    std::vector<Played> plays;
    std::vector<std::string> parts;
    int code_page = 437;
  };
  // With the clock set back, A is number 0 and B 1, yet B's play of the earlier day is written
  // first: 100. In album, 0 is no album and 1 the first one, so 010. Byte 82 is a letter in code
  // page 437 but not valid UTF-8 on its own, so there it becomes the replacement character. In the
  // last case 0z, 0-, 0_ and 10 are the numbers 61 to 64.
  const Case kCases[] = {
      // Keys of plays of one stamp ranked by their bytes: B after A.
      {"plays of one stamp",
       {{"Z - first", 100, 4}, {"B - b", 100, 5}, {"A - a", 100, 5}, {"C - c", 100, 6}},
       {"\"ties\":[1,2,1,1,0,0,0,0]"}},
      {"a clock set back a day",
       {{"A - x", 101, 10}, {"B - y", 100, 8}, {"A - x", 101, 12}},
       {"\"seq\":\"100\""}},
      {"an album from the second play on",
       {{"Band - one", 100, 1}, {"Band - two", 100, 2, "Fi\xC3\xA8vre"}, {"Band - one", 100, 3}},
       {"\"albums\":[[\"Fi\xC3\xA8vre\",\"Band\"]]", "\"album\":\"010\""}},
      {"text that must not end the script",
       {{"Q\"\\ - a<b>\x01\x7F</script>\x82", 100, 1}},
       {"\"titles\":[\"a\\u003cb>  \\u003c/script>\xC3\xA9\"]", "\"artists\":[\"Q\\\"\\\\\"]"}},
      {"plain text among the rest",
       {{"Q - abcdefgh<ijklmnopqrstuvw\"xyz\x82", 100, 1}},
       {"\"titles\":[\"abcdefgh\\u003cijklmnopqrstuvw\\\"xyz\xC3\xA9\"]"}},
      {"text read as UTF-8",
       {{"Q\"\\ - a<b>\x01\x7F</script>\x82", 100, 1}},
       {"\"titles\":[\"a\\u003cb>  \\u003c/script>\xEF\xBF\xBD\"]", "\"artists\":[\"Q\\\"\\\\\"]"},
       kUtf8CodePage},
      // 65 titles take two digits a number: the 65th is number 64.
      {"more titles than one digit holds", many, {"\"seq\":\"000102", "0z0-0_10\""}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string written = Written(c.plays, c.code_page);
    for (const std::string& part : c.parts) {
      EXPECT_NE(written.find(part), std::string::npos) << part << " in " << written;
    }
  }
}

}  // namespace

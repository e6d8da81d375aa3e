/*
 * Checks the text of a scrobbler log written from plays: three header lines, then one
 * tab-separated line a play. Each case renders its plays through Exported and compares the whole
 * output, so a stray byte or a missing tab shows. One table varies the stored title, one the gap
 * to the next record, and one the facts a listen brings along.
 */
#include "export/scrobbler_format.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/export/exported.h"

namespace {

const std::string kHeader = "#AUDIOSCROBBLER/1.1\n#TZ/UTC\n#CLIENT/plog 1.0\n";

TEST(ScrobblerFormatTest, NoPlaysIsTheHeaderAlone) {
  EXPECT_EQ(Exported<ScrobblerFormat>({}), kHeader);
}

// Artist, album, title, track number, duration, rating, the UTC start and the
// MusicBrainz id, tab-separated.
TEST(ScrobblerFormatTest, TitlesBecomeTheArtistAndTitleFields) {
  struct Case {
    const char* name;
    std::string stored;
    std::string artist_and_title;  // the two fields, "\t\t" between them
  };
  // A title is split only with text on both sides of the dash; otherwise it all goes to the title
  // field and the artist reads [unknown], as for "Solo - ". Tabs and line ends would break fields
  // and lines apart, so each becomes a blank: CR, CR LF, LF, CR make four.
  const Case kCases[] = {
      {"artist and title", "Daft Punk - One More Time", "Daft Punk\t\tOne More Time"},
      {"no dash", "No dash here", "[unknown]\t\tNo dash here"},
      {"nothing after the dash", "Solo - ", "[unknown]\t\tSolo - "},
      {"nothing before the dash", " - Intro", "[unknown]\t\t - Intro"},
      {"split at the first dash", "A - B - C", "A\t\tB - C"},
      {"tabs and line ends are blanks, CR LF one", "A\tB - C\r\nD\rE\nF", "A B\t\tC D E F"},
      {"line ends in a row: CR, CR LF, LF, CR", "x - \r\r\n\n\r", "x\t\t    "},
      {"a line end in a title without artist", "one\r\ntwo", "[unknown]\t\tone two"},
      {"quotes and commas as they are", "\"Q\", c - \\", "\"Q\", c\t\t\\"},
      {"OEM bytes as UTF-8",
       "Caf\x82 - \x9A"
       "ber",
       "Caf\xC3\xA9\t\t\xC3\x9C"
       "ber"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The 242 s to the next record land in the duration column; the line ends in a tab because the
    // id field is empty.
    EXPECT_EQ(Exported<ScrobblerFormat>({PlayOf(c.stored, 0, 1797905398, 242)}),
              kHeader + c.artist_and_title + "\t\t242\tL\t1797905398\t\n");
  }
}

// The time to the next record, when that is at most 30 minutes; 0 otherwise.
TEST(ScrobblerFormatTest, DurationIsTheTimeToTheNextRecord) {
  struct Case {
    int64_t seconds_to_next;
    const char* duration;
  };
  // The limit itself still counts: 1800 is written, 1801 gives 0. So does a negative gap such as
  // -1 or -5, which then reads the same as a true gap of 0.
  const Case kCases[] = {{242, "242"}, {0, "0"},  {1800, "1800"}, {1801, "0"},
                         {-1, "0"},    {-5, "0"}, {1, "1"},       {86400, "0"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.seconds_to_next);
    EXPECT_EQ(Exported<ScrobblerFormat>({PlayOf("A - B", 0, 1797905398, c.seconds_to_next)}),
              kHeader + "A\t\tB\t\t" + c.duration + "\tL\t1797905398\t\n");
  }
}

// Read as code page 65001, UTF-8: the four-byte character passes unchanged and the lone byte FF
// becomes the replacement character. The second play has -1 for its gap, so its duration is 0.
TEST(ScrobblerFormatTest, OneLinePerPlayInLogOrder) {
  EXPECT_EQ(Exported<ScrobblerFormat>({PlayOf("A - one", 0, 1797905398, 60),
                                       PlayOf("\xF0\x9F\x8E\xB5 \xFF", 0, 1797905458, -1)},
                                      65001),
            kHeader +
                "A\t\tone\t\t60\tL\t1797905398\t\n"
                "[unknown]\t\t\xF0\x9F\x8E\xB5 \xEF\xBF\xBD\t\t0\tL\t1797905458\t\n");
}

// Of a listen whose input kept more: its own artist and title, its album, its
// track's length over the time to the next record (242 s here), and S where
// the services count it skipped.
TEST(ScrobblerFormatTest, AListenCarriesItsAlbumLengthAndSkip) {
  struct Case {
    const char* name;
    Play play;
    std::string line;  // up to the UTC start
  };
  const Play kRecord = PlayOf("Daft Punk - One More Time", 0, 1797905398, 242);
  // Lengths are cut to whole seconds: 320999 ms gives 320. Half of 320357 is 160178.5, so 160178
  // ms played is S and 160179 is L. Where the length is unknown or 0, the 242 s to the next record
  // are written; a gap of 4000 s is over the limit and leaves 0. The stored question marks do not
  // show when the listen has its own artist and title.
  const Case kCases[] = {
      {"everything known",
       ListenOf(kRecord, "Daft Punk", "One More Time", "Discovery", 320999, 300000, "mpv"),
       "Daft Punk\tDiscovery\tOne More Time\t\t320\tL"},
      {"played less than 30 s", ListenOf(kRecord, "Daft Punk", "One More Time", "", -1, 29999),
       "Daft Punk\t\tOne More Time\t\t242\tS"},
      {"played 30 s of an unknown length",
       ListenOf(kRecord, "Daft Punk", "One More Time", "", -1, 30000),
       "Daft Punk\t\tOne More Time\t\t242\tL"},
      {"just under half", ListenOf(kRecord, "D", "T", "", 320357, 160178), "D\t\tT\t\t320\tS"},
      {"half", ListenOf(kRecord, "D", "T", "", 320357, 160179), "D\t\tT\t\t320\tL"},
      {"4 minutes of a long track", ListenOf(kRecord, "D", "T", "", 3600000, 240000),
       "D\t\tT\t\t3600\tL"},
      {"a stream's length of 0", ListenOf(kRecord, "D", "T", "", 0, -1), "D\t\tT\t\t242\tL"},
      {"an unknown artist, a dash in the title",
       ListenOf(PlayOf("Intro - Part 1", 0, 1797905398, 4000), "", "Intro - Part 1"),
       "[unknown]\t\tIntro - Part 1\t\t0\tL"},
      {"Japanese, stored as the page could",
       ListenOf(PlayOf("?????? - ??", 0, 1797905398, 242),
                "\xE5\xAE\x87\xE5\xA4\x9A\xE7\x94\xB0\xE3\x83\x92\xE3\x82\xAB\xE3\x83\xAB",
                "\xE5\x88\x9D\xE6\x81\x8B", "\xE5\x88\x9D\xE6\x81\x8B", 261000),
       "\xE5\xAE\x87\xE5\xA4\x9A\xE7\x94\xB0\xE3\x83\x92\xE3\x82\xAB\xE3\x83\xAB\t\xE5\x88\x9D"
       "\xE6\x81\x8B\t\xE5\x88\x9D\xE6\x81\x8B\t\t261\tL"},
      {"tabs and line ends in the album, quotes and commas as they are",
       ListenOf(kRecord, "A\tB", "C\r\nD", "\"Live\", 1997\tA\r\nB\nC\r"),
       "A B\t\"Live\", 1997 A B C \tC D\t\t242\tL"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Exported<ScrobblerFormat>({c.play}), kHeader + c.line + "\t1797905398\t\n");
  }
}

}  // namespace

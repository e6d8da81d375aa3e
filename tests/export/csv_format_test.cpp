#include "export/csv_format.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/export/exported.h"
#include "tests/support/export_header.h"

namespace {

constexpr WallClockTime kLocal = 1797908998;  // 2026-12-22T03:09:58
constexpr int64_t kUtc = 1797905398;          // an hour earlier

TEST(CsvFormatTest, NoPlaysIsTheHeaderAlone) {
  EXPECT_EQ(Exported<CsvFormat>({}), "local_time,utc_time,artist,title,stored_title\r\n");
  EXPECT_EQ(Exported<CsvFormat>({}), kCsvHeader);
}

// What follows the two times on each row: artist, title and the whole title,
// split at the first " - ", quoted where a field holds a comma, a double quote,
// CR or LF.
TEST(CsvFormatTest, TitlesSplitAndQuotedAsRfc4180Gives) {
  struct Case {
    const char* name;
    std::string stored;
    std::string fields;
  };
  const Case kCases[] = {
      {"artist and title", "Daft Punk - One More Time",
       "Daft Punk,One More Time,Daft Punk - One More Time"},
      {"no dash", "No dash here", ",No dash here,No dash here"},
      {"nothing after the dash", "Solo - ", ",Solo - ,Solo - "},
      {"nothing before the dash", " - Intro", ", - Intro, - Intro"},
      {"a dash without blanks", "Jay-Z", ",Jay-Z,Jay-Z"},
      {"split at the first dash", "A - B - C", "A,B - C,A - B - C"},
      {"a comma in the artist alone", "Earth, Wind & Fire - September",
       "\"Earth, Wind & Fire\",September,\"Earth, Wind & Fire - September\""},
      {"double quotes doubled", "Say \"Hi\" - \"",
       "\"Say \"\"Hi\"\"\",\"\"\"\",\"Say \"\"Hi\"\" - \"\"\""},
      {"a CR alone", "A\rB - C", "\"A\rB\",C,\"A\rB - C\""},
      {"an LF in the title", "A - B\nC", "A,\"B\nC\",\"A - B\nC\""},
      {"a tab and a semicolon need no quotes", "Tab\there; - x", "Tab\there;,x,Tab\there; - x"},
      {"a control character passes", "\x01 - \x1F", "\x01,\x1F,\x01 - \x1F"},
      {"OEM bytes as UTF-8",
       "Caf\x82 - \x9A"
       "ber \xB0",
       "Caf\xC3\xA9,\xC3\x9C"
       "ber \xE2\x96\x91,Caf\xC3\xA9 - \xC3\x9C"
       "ber \xE2\x96\x91"},
      {"a NUL byte", std::string("a\0b", 3), std::string(",a\0b,a\0b", 8)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Exported<CsvFormat>({PlayOf(c.stored, kLocal, kUtc)}),
              kCsvHeader + "2026-12-22T03:09:58,2026-12-22T02:09:58Z," + c.fields + "\r\n");
  }
}

TEST(CsvFormatTest, StoredUtf8IsCheckedAndKept) {
  EXPECT_EQ(Exported<CsvFormat>({PlayOf("\xF0\x9F\x8E\xB5 - Bad \xC3, end", kLocal, kUtc)}, 65001),
            kCsvHeader +
                "2026-12-22T03:09:58,2026-12-22T02:09:58Z,\xF0\x9F\x8E\xB5,\"Bad \xEF\xBF\xBD, "
                "end\",\"\xF0\x9F\x8E\xB5 - Bad \xEF\xBF\xBD, end\"\r\n");
}

// The local and the UTC column each keep their own date as the rows go on.
TEST(CsvFormatTest, EachTimeColumnHasItsOwnDate) {
  constexpr WallClockTime kEvening = 1798747200;  // 2026-12-31T20:00:00
  EXPECT_EQ(Exported<CsvFormat>({PlayOf("a", kEvening, kEvening + 5 * 3600),
                                 PlayOf("b", kEvening + 3 * 3600, kEvening + 8 * 3600),
                                 PlayOf("c", kEvening + 4 * 3600 + 1, kEvening + 9 * 3600 + 1)}),
            kCsvHeader +
                "2026-12-31T20:00:00,2027-01-01T01:00:00Z,,a,a\r\n"
                "2026-12-31T23:00:00,2027-01-01T04:00:00Z,,b,b\r\n"
                "2027-01-01T00:00:01,2027-01-01T05:00:01Z,,c,c\r\n");
}

// 宇多田ヒカル - 初恋 as the listen log keeps it, and its stored title in 437.
constexpr char kUtada[] =
    "\xE5\xAE\x87\xE5\xA4\x9A\xE7\x94\xB0\xE3\x83\x92\xE3\x82\xAB\xE3\x83\xAB";
constexpr char kHatsukoi[] = "\xE5\x88\x9D\xE6\x81\x8B";

// What follows the two times on each row of an export with listen columns:
// the artist and title the input kept, the stored title, then the album, the
// length and the time played in whole seconds, and the player.
TEST(CsvFormatTest, ListenColumnsTellWhatIsKnown) {
  struct Case {
    const char* name;
    Play play;
    std::string fields;
  };
  const Play kRecord = PlayOf("Daft Punk - One More Time", kLocal, kUtc);
  const Case kCases[] = {
      {"everything known",
       ListenOf(kRecord, "Daft Punk", "One More Time", "Discovery", 320357, 300999, "mpv"),
       "Daft Punk,One More Time,Daft Punk - One More Time,Discovery,320,300,mpv"},
      {"a record of a play log", kRecord, "Daft Punk,One More Time,Daft Punk - One More Time,,,,"},
      {"an unknown artist, a dash in the title",
       ListenOf(PlayOf("Intro - Part 1", kLocal, kUtc), "", "Intro - Part 1"),
       ",Intro - Part 1,Intro - Part 1,,,,"},
      {"Japanese, stored as the page could",
       ListenOf(PlayOf("?????? - ??", kLocal, kUtc), kUtada, kHatsukoi, kHatsukoi, 0, 29999,
                "VLC media player"),
       std::string(kUtada) + "," + kHatsukoi + ",?????? - ??," + kHatsukoi +
           ",0,29,VLC media player"},
      {"quotes, commas, a tab and line ends in the album",
       ListenOf(kRecord, "Daft Punk", "One More Time", "Alive \"1997\", Live\tA\r\nB\n", -1, 999,
                "winamp.exe"),
       "Daft Punk,One More Time,Daft Punk - One More Time,\"Alive \"\"1997\"\", "
       "Live\tA\r\nB\n\",,0,"
       "winamp.exe"},
      {"a comma in the known artist, in the player",
       ListenOf(PlayOf("Earth, Wind & Fire - September", kLocal, kUtc), "Earth, Wind & Fire",
                "September", "", 215000, -1, "a, b"),
       "\"Earth, Wind & Fire\",September,\"Earth, Wind & Fire - September\",,215,,\"a, b\""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Exported<CsvFormat>({c.play}, 437, true),
              kCsvListenHeader + "2026-12-22T03:09:58,2026-12-22T02:09:58Z," + c.fields + "\r\n");
  }
  EXPECT_EQ(Exported<CsvFormat>({}, 437, true),
            "local_time,utc_time,artist,title,stored_title,album,length_seconds,played_seconds,"
            "player\r\n");
}

// Without listen columns the five columns still take the input's own texts.
TEST(CsvFormatTest, TheInputsOwnArtistAndTitleWithoutListenColumns) {
  EXPECT_EQ(Exported<CsvFormat>({ListenOf(PlayOf("?????? - ??", kLocal, kUtc), kUtada, kHatsukoi,
                                          "Album", 1000, 1000, "mpv")}),
            kCsvHeader + "2026-12-22T03:09:58,2026-12-22T02:09:58Z," + kUtada + "," + kHatsukoi +
                ",?????? - ??\r\n");
}

// A byte that changes a field or its text is found wherever it stands in a
// long text, in a text the input kept and in a stored title alike.
TEST(CsvFormatTest, EachByteThatMattersIsFoundAnywhereInALongField) {
  struct Case {
    const char* name;
    std::string byte;   // in the text
    std::string shown;  // in the CSV's text
    bool quoted;
    bool stored_too;  // also tried in a stored title (code page 437)
  };
  const Case kCases[] = {
      {"a comma", ",", ",", true, true},
      {"a double quote", "\"", "\"\"", true, true},
      {"a CR", "\r", "\r", true, true},
      {"an LF", "\n", "\n", true, true},
      {"a control character", "\x01", "\x01", false, false},
      {"DEL", "\x7F", "\x7F", false, false},
      {"a character beyond ASCII", "\xC3\xA9", "\xC3\xA9", false, false},
      {"a byte of no character", "\xFF", "\xEF\xBF\xBD", false, false},
      {"an OEM byte in a stored title", "\x82", "\xC3\xA9", false, true},
  };
  // Shorter than a word, than two, than a wide step, and longer.
  for (const std::string letters :
       {"abcd", "abcdefghijk", "abcdefghijklmnopqrs", "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN"}) {
    for (const Case& c : kCases) {
      for (size_t at = 0; at <= letters.size(); ++at) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(at) + " of " +
                     std::to_string(letters.size() + 1));
        const std::string text = letters.substr(0, at) + c.byte + letters.substr(at);
        std::string field = letters.substr(0, at) + c.shown + letters.substr(at);
        if (c.quoted) field = "\"" + field + "\"";
        if (c.byte != "\x82") {
          EXPECT_EQ(Exported<CsvFormat>(
                        {ListenOf(PlayOf("A - t", kLocal, kUtc), text, text, text, -1, -1, text)},
                        437, true),
                    kCsvListenHeader + "2026-12-22T03:09:58,2026-12-22T02:09:58Z," + field + "," +
                        field + ",A - t," + field + ",,," + field + "\r\n");
        }
        if (c.stored_too) {
          EXPECT_EQ(Exported<CsvFormat>({PlayOf(text, kLocal, kUtc)}),
                    kCsvHeader + "2026-12-22T03:09:58,2026-12-22T02:09:58Z,," + field + "," +
                        field + "\r\n");
        }
      }
    }
  }
}

}  // namespace

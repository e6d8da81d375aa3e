/*
 * Checks how a scrobbler log is read back: knowing the file by its first line, parsing one entry,
 * and turning a whole log into stored plays. The last runs the full path, from a file in memory
 * through line pieces to the reader, with an encoder for the stored titles and a resolver for the
 * times. Entries and plays are flattened to text, so one compare covers the fields.
 */
#include "export/scrobbler_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/code_page_table.h"
#include "tests/export/export_fakes.h"
#include "tests/support/memory_file_system.h"

namespace {

// The line end, LF or CR LF, is part of the match, and nothing may stand between it and the
// version.
TEST(ScrobblerInputTest, KnownByItsWholeFirstLine) {
  struct Case {
    const char* head;
    bool scrobbler;
  };
  const Case kCases[] = {
      {"#AUDIOSCROBBLER/1.1\n#TZ/UTC\n", true},
      {"#AUDIOSCROBBLER/1.0\r\n", true},
      {"#AUDIOSCROBBLER/1.1", false},  // a first line cut short
      {"#AUDIOSCROBBLER/1.1 and more\n", false},
      {"#AUDIOSCROBBLER/1.\n", false},
      {"#AUDIOSCROBBLER/2.0\n", false},
      {"\n#AUDIOSCROBBLER/1.1\n", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.head);
    EXPECT_EQ(BeginsAsScrobblerLog(c.head), c.scrobbler);
  }
}

std::string Entry(const ScrobblerEntry& entry) {
  return entry.artist + "|" + entry.album + "|" + entry.title + "|" +
         std::to_string(entry.length_ms) + "|" + (entry.skipped ? "S" : "L") + "|" +
         std::to_string(entry.time);
}

TEST(ScrobblerInputTest, ReadsEachFieldOfAnEntry) {
  struct Case {
    const char* line;
    const char* entry;  // null: damaged
  };
  // Times run from 0 to 253402300799, the last second of 9999. Seconds become milliseconds, and a
  // length that is empty, 0 or not a number becomes -1. The id may be left out, tab and all, but
  // the time may not.
  const Case kCases[] = {
      {"Daft Punk\tDiscovery\tOne More Time\t1\t320\tL\t1797908998\tabc-mbid",
       "Daft Punk|Discovery|One More Time|320000|L|1797908998"},
      {"A\t\tT\t\t0\tS\t0", "A||T|-1|S|0"},  // no id, no length, skipped
      {"[unknown]\t\tNo dash\t\t\tL\t1797908998\t", "||No dash|-1|L|1797908998"},
      {"A\t\tT\t\tlong\tX\t5\t", "A||T|-1|L|5"},  // only S is a skip
      {"Caf\xE9\t\t\xF0\x9F\x8E\xB5\t\t1\tL\t5", "Caf\xEF\xBF\xBD||\xF0\x9F\x8E\xB5|1000|L|5"},
      {"A\t\tT\t\t1\tL\t253402300799", "A||T|1000|L|253402300799"},
      {"A\t\tT\t\t1\tL\t253402300800", nullptr},  // after 9999
      {"A\t\tT\t\t1\tL\t", nullptr},
      {"A\t\tT\t\t1\tL\t-5", nullptr},
      {"A\t\tT\t\t1\tL", nullptr},
      {"A\t\t\t\t1\tL\t5", nullptr},  // no title
      {"A\t\tT\t\t1\tL\t5\tid\textra", nullptr},
      {"", nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    ScrobblerEntry entry;
    bool read = ParseScrobblerLine(c.line, &entry);
    // A mismatch ends the whole test here, so a null entry is never compared below.
    ASSERT_EQ(read, c.entry != nullptr);
    if (read) {
      EXPECT_EQ(Entry(entry), c.entry);
    }
  }
}

// The plays of `log` as "local utc stored album length played", one a line.
std::string ReadLog(const std::string& log, LocalZone& zone, int64_t* damaged) {
  MemoryFileSystem files;
  files.SetContents(".scrobbler.log", log);
  InputPieces pieces(files, PieceCut::Lines);
  pieces.Open(".scrobbler.log");
  CodePageEncoder encoder;
  // Titles are stored in code page 437, which is why the accented letter is expected as byte 82.
  EXPECT_TRUE(encoder.Load(437));
  UtcResolver resolver(zone);
  StoredPlays plays;
  ReadScrobblerLog(pieces, encoder, resolver, &plays, damaged);
  EXPECT_EQ(pieces.status(), StreamStatus::Ok);
  std::string text;
  for (size_t i = 0; i < plays.size(); ++i) {
    const ListenPlay play = plays[i];
    EXPECT_TRUE(play.text_known);
    AppendIsoTime(play.local_time, &text);
    text += " " + std::to_string(play.utc_time) + " " + play.stored_title + " " + play.album + " " +
            std::to_string(play.length_ms) + " " + std::to_string(play.played_ms) + "\n";
  }
  return text;
}

// 2026-10-25 in Berlin: the clocks go back from 03:00 CEST to 02:00 CET at
// 01:00 UTC (1792890000).
const ScriptedZone kBerlin(7200, {{1792890000, 3600}});

TEST(ScrobblerInputTest, TimesAreUtcOrTheDevicesLocalTime) {
  const std::string kEntries =
      "Caf\xC3\xA9\tAlbum\tOne\t\t200\tL\t1792895400\t\n"  // 2026-10-25T02:30:00
      "\n"
      "B\t\tTwo\t\t0\tS\t1792894800\t\n"  // 02:20
      "damaged line\n"
      "#C\t\tThree\t\t10\tL\t1792889400\t\n";  // 00:50, after the header: an entry
  struct Case {
    const char* name;
    std::string header;
    const char* plays;
  };
  // As UTC, 1792895400 is 02:30 and shows as 03:30 local. As local time, 02:30 at two hours'
  // offset gives 1792888200; for 02:20 that offset gives 1792887600, which would go back, so one
  // hour is used: 1792891200. 00:50 has a single reading and keeps it, though it goes back. A
  // skipped entry has 0 as its time played, the others -1 for unknown.
  const Case kCases[] = {
      {"UTC", "#AUDIOSCROBBLER/1.1\n#TZ/UTC\n#CLIENT/Rockbox\n",
       "2026-10-25T03:30:00 1792895400 Caf\x82 - One Album 200000 -1\n"
       "2026-10-25T03:20:00 1792894800 B - Two  -1 0\n"
       "2026-10-25T02:50:00 1792889400 #C - Three  10000 -1\n"},
      // The device's local time: 02:30 comes twice that night; the earlier
      // reading unless it would come before the play before.
      {"UNKNOWN", "#AUDIOSCROBBLER/1.1\n#TZ/UNKNOWN\n#CLIENT/Rockbox\n",
       "2026-10-25T02:30:00 1792888200 Caf\x82 - One Album 200000 -1\n"
       "2026-10-25T02:20:00 1792891200 B - Two  -1 0\n"
       "2026-10-25T00:50:00 1792882200 #C - Three  10000 -1\n"},
      {"no zone named", "#AUDIOSCROBBLER/1.1\r\n#CLIENT/x\r\n",
       "2026-10-25T02:30:00 1792888200 Caf\x82 - One Album 200000 -1\n"
       "2026-10-25T02:20:00 1792891200 B - Two  -1 0\n"
       "2026-10-25T00:50:00 1792882200 #C - Three  10000 -1\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A copy for each case, since ReadLog takes a zone that is not const and kBerlin is.
    ScriptedZone zone = kBerlin;
    int64_t damaged = 0;
    EXPECT_EQ(ReadLog(c.header + kEntries, zone, &damaged), c.plays);
    // The line without fields is the one counted; the blank line is passed over, though
    // ParseScrobblerLine refuses an empty one.
    EXPECT_EQ(damaged, 1);
  }
}

}  // namespace

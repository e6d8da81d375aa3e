// The exporter plogx, run for real on both targets: the fixture log in each
// text format byte for byte, local times to UTC in several zones, -o, the
// exit codes and their lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/listen_event.h"
#include "common/listen_line.h"
#include "common/packed_date_time.h"
#include "tests/e2e/plogx_test_platform.h"
#include "tests/support/export_header.h"
#include "tests/support/play_log_bytes.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder_test.h"

namespace {

// Packs the parts into the stamp that RecordBytes puts before the title. The parts go through
// unchecked, which lets the fixture hold a stamp with day 0.
std::string Record(const DateTimeParts& when, const std::string& title) {
  return RecordBytes(PackDateTime(when), title);
}

DateTimeParts At(int year, int month, int day, int hour, int minute, int second) {
  return DateTimeParts{year, month, day, hour, minute, second};
}

// Stored titles are OEM bytes: these are code page 437.
const std::string kFixtureLog =
    Record(At(2026, 12, 22, 3, 9, 58), "Daft Punk - One More Time") +
    Record(At(2026, 12, 22, 3, 14, 0), "No dash here") +  // 242 s later
    Record(At(2026, 12, 22, 5, 14, 0), "Quote \"Q\", comma - Tab\tand CR LF\r\nend") +
    Record(At(2026, 12, 22, 5, 17, 30),
           "Caf\x82 - \x9A"
           "ber Alles") +                      // Café - Über Alles
    Record(At(2026, 12, 22, 5, 18, 30), "") +  // no title: no play, but it ends the one before
    Record(At(2026, 12, 22, 5, 30, 0), "Skipped - Track") +
    Record(At(2026, 12, 22, 5, 30, 10), "Nina Simone - Feeling Good") +  // 10 s after the skip
    Record(At(2026, 12, 0, 12, 0, 0), "Damaged - Stamp") +               // day 0: no time, left out
    Record(At(2026, 12, 23, 0, 0, 0), "Solo - ") +  // nothing after " - ": no artist
    Record(At(2026, 12, 23, 0, 4, 0), "Cut short while being written").substr(0, 12);

// The rows a run must print for kFixtureLog, in log order; Csv() and ListenCsv() pick them by
// index, 0 to 6. Ten records give seven rows: the empty title, the day 0 stamp and the record cut
// to 12 bytes have none. A field with a comma, a quote or a line break is quoted and its inner
// quotes are doubled, while a tab passes as it is. "Solo - " has an empty artist and keeps its
// dash in the title.
const std::string kFixtureCsvRows[] = {
    "2026-12-22T03:09:58,2026-12-22T03:09:58Z,Daft Punk,One More Time,Daft Punk - One More "
    "Time\r\n",
    "2026-12-22T03:14:00,2026-12-22T03:14:00Z,,No dash here,No dash here\r\n",
    "2026-12-22T05:14:00,2026-12-22T05:14:00Z,\"Quote \"\"Q\"\", comma\",\"Tab\tand CR LF\r\nend\","
    "\"Quote \"\"Q\"\", comma - Tab\tand CR LF\r\nend\"\r\n",
    "2026-12-22T05:17:30,2026-12-22T05:17:30Z,Caf\xC3\xA9,\xC3\x9C"
    "ber Alles,"
    "Caf\xC3\xA9 - \xC3\x9C"
    "ber Alles\r\n",
    "2026-12-22T05:30:00,2026-12-22T05:30:00Z,Skipped,Track,Skipped - Track\r\n",
    "2026-12-22T05:30:10,2026-12-22T05:30:10Z,Nina Simone,Feeling Good,Nina Simone - Feeling "
    "Good\r\n",
    "2026-12-23T00:00:00,2026-12-23T00:00:00Z,,Solo - ,Solo - \r\n",
};

// The fifth field is the time to the next record where that is a believable length: 03:09:58 to
// 03:14:00 is 242, and 05:17:30 to the untitled record at 05:18:30 is 60, not the 750 to the next
// play. The two hours after "No dash here", the long gap after Nina Simone and the last play give
// 0. Tabs separate fields here, so the title's own tab becomes a space and its CR LF a single
// space.
const std::string kFixtureScrobbler =
    "#AUDIOSCROBBLER/1.1\n#TZ/UTC\n#CLIENT/plog 1.0\n"
    "Daft Punk\t\tOne More Time\t\t242\tL\t1797908998\t\n"
    "[unknown]\t\tNo dash here\t\t0\tL\t1797909240\t\n"
    "Quote \"Q\", comma\t\tTab and CR LF end\t\t210\tL\t1797916440\t\n"
    "Caf\xC3\xA9\t\t\xC3\x9C"
    "ber Alles\t\t60\tL\t1797916650\t\n"
    "Skipped\t\tTrack\t\t10\tL\t1797917400\t\n"
    "Nina Simone\t\tFeeling Good\t\t0\tL\t1797917410\t\n"
    "[unknown]\t\tSolo - \t\t0\tL\t1797984000\t\n";

// The arguments go into the JSON as they are: `when` as a bare number, and the artist and track
// already escaped by the caller, so that a test spells out the escapes it expects.
std::string Listen(const std::string& when, const std::string& artist, const std::string& track) {
  return "{\"listened_at\": " + when + ", \"track_metadata\": {\"artist_name\": \"" + artist +
         "\", \"track_name\": \"" + track +
         "\", \"additional_info\": {\"submission_client\": \"plog\", "
         "\"submission_client_version\": \"1.0\"}}}\n";
}

const std::string kFixtureListens =
    Listen("1797908998", "Daft Punk", "One More Time") +
    Listen("1797909240", "[unknown]", "No dash here") +
    Listen("1797916440", "Quote \\\"Q\\\", comma", "Tab\\tand CR LF\\r\\nend") +
    Listen("1797916650", "Caf\\u00e9", "\\u00dcber Alles") +
    Listen("1797917400", "Skipped", "Track") + Listen("1797917410", "Nina Simone", "Feeling Good") +
    Listen("1797984000", "[unknown]", "Solo - ");

// What plogx says of the fixture's scrobbler log by this machine's clock:
// Last.fm takes scrobbles of the last 14 days.
std::string OldEntriesNote() {
  // The UTC seconds of the seven plays, the same as in kFixtureScrobbler; a play added to
  // kFixtureLog or moved in it must be changed here too.
  const int64_t kFixtureTimes[] = {1797908998, 1797909240, 1797916440, 1797916650,
                                   1797917400, 1797917410, 1797984000};
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  int old = 0;
  // Each comparison adds 0 or 1. The limit is 14 * 86400 = 1209600 s, and a play exactly that old
  // does not count yet. With a clock set before the plays the difference is negative, so they
  // count as new and the note is empty.
  for (int64_t utc : kFixtureTimes) old += now - utc > 14 * 86400;
  if (old == 0) return "";
  return "plogx: " + std::to_string(old) + (old == 1 ? " entry is" : " entries are") +
         " older than 14 days (Last.fm ignores them)\n";
}

// Builds the expected CSV from row indices of kFixtureCsvRows, in the order given. An empty list
// gives the header alone, which is what a run that chooses no play prints.
std::string Csv(const std::vector<int>& rows) {
  std::string csv = kCsvHeader;
  for (int row : rows) csv += kFixtureCsvRows[row];
  return csv;
}

// The rows of a CSV with listen columns: the first `listens` rows are the
// fixture's listen log's, of album "Album" by mpv, the others records alone.
std::string ListenCsv(const std::vector<int>& rows, int listens) {
  std::string csv = kCsvListenHeader;
  for (int row : rows) {
    const std::string& narrow = kFixtureCsvRows[row];
    // Cuts the row's closing CR LF, two bytes, to append four more columns: album, length, seconds
    // played and player. The test is on the row's index, not its place in `rows`, so it fits
    // listens that belong to the fixture's first rows. With `listens` 3, rows 0 to 2 get the album
    // and player and row 3 four empty columns.
    csv += narrow.substr(0, narrow.size() - 2) + (row < listens ? ",Album,,,mpv\r\n" : ",,,,\r\n");
  }
  return csv;
}

// A run of the zone table alone, in the zone it was started in.
bool IsZoneRun() {
  // The name must match the TEST_F below letter for letter: if that test is renamed alone, SetUp
  // no longer exempts it from the need for UTC. The std::string on the right makes this a
  // comparison of text, not of pointers.
  return ::testing::UnitTest::GetInstance()->current_test_info()->name() ==
         std::string("LocalTimesBecomeUtcByTheZonesRules");
}

// Gives each test a folder whose play.log holds kFixtureLog. Tests that need other plays overwrite
// log_ themselves, and the checks of FolderNames() count on play.log being the one file there at
// the start.
class PlogxTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    // UTC is asked for first, and the exemption matters only where it cannot be had. A failed
    // assertion in SetUp keeps the test's body from running, so a wrong zone shows as this one
    // message instead of many wrong times.
    ASSERT_TRUE(ProgramsRunInTimeZone("UTC") || IsZoneRun()) << "the fixture's times are UTC";
    ASSERT_TRUE(WriteWholeFile(log_, kFixtureLog));
  }
};

TEST_F(PlogxTest, FixtureLogInEachTextFormatByteForByte) {
  struct Case {
    std::vector<std::string> format;
    std::string expected;
    std::string err;
  };
  // The first case names no format and must equal the second, so csv is the default. The last
  // joins option and value with "=", the other spelling accepted. Only the scrobbler log comes
  // with a note on standard error, and its text depends on the day of the run.
  const Case kCases[] = {
      {{}, Csv({0, 1, 2, 3, 4, 5, 6}), ""},
      {{"--format", "csv"}, Csv({0, 1, 2, 3, 4, 5, 6}), ""},
      {{"--format", "scrobbler"}, kFixtureScrobbler, OldEntriesNote()},
      {{"--format=listenbrainz"}, kFixtureListens, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.expected.substr(0, 20));
    std::vector<std::string> arguments = c.format;
    // The titles are stored as page 437 bytes, so the page is named here and the machine's own
    // locale does not decide how 0x82 is read.
    arguments.insert(arguments.end(), {"--code-page", "437", log_});
    ProgramResult run = RunProgram("plogx", arguments);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, c.expected);
    EXPECT_EQ(run.err, c.err);
  }
}

// The listen log the recorder writes beside the fixture's first three plays,
// each begun in the second of its record's stamp; the first two name their
// record, the third has only its artist and title.
std::string FixtureListenLog() {
  const int64_t kUtc[] = {1797908998, 1797909240, 1797916440};
  const char* const kArtists[] = {"Daft Punk", "", "Quote \"Q\", comma"};
  const char* const kTitles[] = {"One More Time", "No dash here", "Tab\tand CR LF\r\nend"};
  // The third listen names no record, so it can be joined to its play only by its time, artist and
  // title.
  const char* const kStored[] = {"Daft Punk - One More Time", "No dash here", ""};
  std::string log, line;
  EncodeListenHeader(&log);
  for (int i = 0; i < 3; ++i) {
    ListenEvent begin;
    // Ids are in milliseconds, and 400 puts the start inside the second: 1797908998 becomes
    // 1797908998400. The record's stamp has whole seconds, so the two must be matched without the
    // fraction.
    begin.id = kUtc[i] * 1000 + 400;
    // The moment in UTC milliseconds, then the local offset in minutes. With 0 the local and the
    // UTC column of the CSV show the same time, as they do for the records.
    begin.time = {begin.id, 0};
    begin.player_key = begin.player = "mpv";
    begin.artist = kArtists[i];
    begin.title = kTitles[i];
    begin.album = "Album";
    begin.stored = kStored[i];
    EncodeListenEvent(begin, &line);
    log += line;
  }
  return log;
}

TEST_F(PlogxTest, APlayLogAndItsListenLogGiveEachListenOnce) {
  const std::string listens = File("listens");
  ASSERT_TRUE(WriteWholeFile(listens, FixtureListenLog()));
  const std::string all = ListenCsv({0, 1, 2, 3, 4, 5, 6}, 3);
  struct Case {
    std::vector<std::string> logs;
    std::string expected;
  };
  // The order of the files and a file given twice change nothing in the export. The wider header
  // comes with the listen log: the play log alone, once or twice, keeps the narrow one, and in a
  // mixed export the plays without a listen have empty columns.
  const Case kCases[] = {
      {{log_}, Csv({0, 1, 2, 3, 4, 5, 6})},
      {{listens}, ListenCsv({0, 1, 2}, 3)},
      {{log_, listens}, all},
      {{listens, log_}, all},
      {{log_, listens, log_, listens}, all},
      {{log_, log_}, Csv({0, 1, 2, 3, 4, 5, 6})},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.logs.size());
    std::vector<std::string> arguments = {"--code-page", "437"};
    arguments.insert(arguments.end(), c.logs.begin(), c.logs.end());
    ProgramResult run = RunProgram("plogx", arguments);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, c.expected);
    EXPECT_EQ(run.err, "");
  }
}

// What a listen log tells of a listen goes into every format: its own
// artist and title (Japanese here, which no OEM page holds), its album, its
// track's length, how long it was played and its player.
TEST_F(PlogxTest, ExportsCarryWhatTheListenLogTells) {
  // Six characters of three UTF-8 bytes each. Page 437 has none of them, so the CSV's record
  // column shows six question marks, while the artist column keeps the name whole.
  const char* const kUtada =
      "\xE5\xAE\x87\xE5\xA4\x9A\xE7\x94\xB0\xE3\x83\x92\xE3\x82\xAB\xE3\x83\xAB";
  const char* const kHatsukoi = "\xE5\x88\x9D\xE6\x81\x8B";
  std::string log, line;
  EncodeListenHeader(&log);
  ListenEvent whole;
  whole.id = 1797908998000;
  // An offset of 60 minutes: the CSV's local time is 04:09:58 where its UTC time is 03:09:58. The
  // scrobbler log and the listens use the UTC moment.
  whole.time = {whole.id, 60};
  whole.player_key = whole.player = "mpv";
  whole.artist = kUtada;
  whole.title = kHatsukoi;
  whole.album = kHatsukoi;
  // CSV and scrobbler log give whole seconds, 261, and the listen's duration_ms keeps all of
  // 261357.
  whole.length_ms = 261357;
  // A copy, so whatever is not set again below stays that of `whole`. The id and the time are both
  // replaced, since the time does not follow the id by itself.
  ListenEvent skip = whole;
  // 300000 ms later, which makes its listened_at 1797908998 + 300 = 1797909298.
  skip.id = whole.id + 300000;
  skip.time = {skip.id, 60};
  skip.player_key = skip.player = "VLC media player";
  skip.artist = "Earth, Wind & Fire";
  skip.title = "September";
  // A quote, a comma and a tab in one value, because the formats part here: CSV quotes the field
  // and doubles the quotes, the scrobbler log turns the tab into a space, and JSON writes \" and
  // \t.
  skip.album = "Live \"1997\", A\tB";
  skip.length_ms = 215000;
  skip.stored = "Earth, Wind & Fire - September";
  ListenEvent end;
  end.kind = ListenEventKind::End;
  // An end or a stop belongs to the listen whose begin has the same id; its own moment is in
  // `time`.
  end.id = whole.id;
  end.time = {whole.id + 261357, 60};
  end.played_ms = end.position_ms = 261357;
  ListenEvent stop = end;
  stop.kind = ListenEventKind::Stop;
  stop.id = skip.id;
  stop.time = {skip.id + 20000, 60};
  // Played for 20 s of 215. This is what makes the scrobbler log mark the play S instead of L, and
  // what keeps it out of the listens unless --all-plays is given.
  stop.played_ms = stop.position_ms = 20000;
  // The events stand in the order of their moments: begin at 0, end after 261.357 s, the next
  // begin after 300 s and its stop after 320 s.
  for (const ListenEvent& event : {whole, end, skip, stop}) {
    EncodeListenEvent(event, &line);
    log += line;
  }
  const std::string listens = File("listens");
  ASSERT_TRUE(WriteWholeFile(listens, log));

  // The album goes to release_name, and the player and the length to additional_info. Listen()
  // writes none of these, so the two expected lines are spelled out here.
  const std::string kUtadaListen =
      "{\"listened_at\": 1797908998, \"track_metadata\": {\"artist_name\": "
      "\"\\u5b87\\u591a\\u7530\\u30d2\\u30ab\\u30eb\", \"track_name\": \"\\u521d\\u604b\", "
      "\"release_name\": \"\\u521d\\u604b\", \"additional_info\": {\"media_player\": \"mpv\", "
      "\"duration_ms\": 261357, \"submission_client\": \"plog\", \"submission_client_version\": "
      "\"1.0\"}}}\n";
  const std::string kSkipListen =
      "{\"listened_at\": 1797909298, \"track_metadata\": {\"artist_name\": \"Earth, Wind & "
      "Fire\", \"track_name\": \"September\", \"release_name\": \"Live \\\"1997\\\", A\\tB\", "
      "\"additional_info\": {\"media_player\": \"VLC media player\", \"duration_ms\": 215000, "
      "\"submission_client\": \"plog\", \"submission_client_version\": \"1.0\"}}}\n";
  struct Case {
    std::vector<std::string> format;
    std::string expected;
  };
  // The last two cases differ in --all-plays alone: with it both listens are exported, without it
  // the one stopped after 20 s is left out. CSV and scrobbler log hold both without being asked.
  const Case kCases[] = {
      {{"--format", "csv"},
       kCsvListenHeader + "2026-12-22T04:09:58,2026-12-22T03:09:58Z," + kUtada + "," + kHatsukoi +
           ",?????? - ??," + kHatsukoi +
           ",261,261,mpv\r\n"
           "2026-12-22T04:14:58,2026-12-22T03:14:58Z,\"Earth, Wind & Fire\",September,\"Earth, "
           "Wind & Fire - September\",\"Live \"\"1997\"\", A\tB\",215,20,VLC media player\r\n"},
      {{"--format", "scrobbler"},
       "#AUDIOSCROBBLER/1.1\n#TZ/UTC\n#CLIENT/plog 1.0\n" + std::string(kUtada) + "\t" + kHatsukoi +
           "\t" + kHatsukoi +
           "\t\t261\tL\t1797908998\t\n"
           "Earth, Wind & Fire\tLive \"1997\", A B\tSeptember\t\t215\tS\t1797909298\t\n"},
      {{"--format", "listenbrainz", "--all-plays"}, kUtadaListen + kSkipListen},
      {{"--format", "listenbrainz"}, kUtadaListen},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.format.back());
    std::vector<std::string> arguments = c.format;
    arguments.insert(arguments.end(), {"--code-page", "437", listens});
    ProgramResult run = RunProgram("plogx", arguments);
    // Standard error is shown on failure but not compared: the scrobbler case may add its note on
    // entries older than 14 days, which depends on the day of the run.
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, c.expected);
  }
}

// A portable player's scrobbler log (its device's local time) and an older
// ListenBrainz export, a pretty-printed array, beside the play log: each
// play that two of them hold comes once.
TEST_F(PlogxTest, AScrobblerLogAndAListenBrainzExportJoinThePlayLog) {
  const std::string scrobbled = File("player.log"), exported = File("listens.json");
  // The first entry has the second, artist and title of the fixture's first play and must join it;
  // the other is new. Entries of an unknown zone are read as local time, and as the programs run
  // in UTC, 1797990000 comes out unchanged as 01:40:00.
  ASSERT_TRUE(WriteWholeFile(scrobbled,
                             "#AUDIOSCROBBLER/1.1\n#TZ/UNKNOWN\n#CLIENT/Rockbox\n"
                             "Daft Punk\tDiscovery\tOne More Time\t1\t320\tL\t1797908998\t\n"
                             "Caf\xC3\xA9\t\tNouveau\t\t200\tL\t1797990000\t\n"));
  // One object spread over lines and one on a single line, the latter with its time as a string:
  // both must be read. Nina Simone is already in the play log, and the "[unknown]" artist must
  // come back as an empty column.
  ASSERT_TRUE(WriteWholeFile(
      exported,
      "[\n  {\n    \"listened_at\": 1797917410,\n    \"track_metadata\": {\n"
      "      \"artist_name\": \"Nina Simone\",\n      \"track_name\": \"Feeling Good\"\n    }\n"
      "  },\n  {\"listened_at\": \"1797995000\", \"track_metadata\": {\"artist_name\": "
      "\"[unknown]\", \"track_name\": \"\\u00dcber\"}}\n]\n"));
  // The first play takes the album and length of the scrobbler log's entry.
  std::string expected = kCsvListenHeader;
  for (int row : {0, 1, 2, 3, 4, 5, 6}) {
    const std::string& narrow = kFixtureCsvRows[row];
    // The scrobbler entry fills album and length; it tells neither the time played nor the player,
    // so those stay empty. The Nina Simone entry has nothing to add, so row 5 keeps four empty
    // columns.
    expected +=
        narrow.substr(0, narrow.size() - 2) + (row == 0 ? ",Discovery,320,,\r\n" : ",,,,\r\n");
  }
  // The two new plays follow the fixture's last, in order of time: 1797990000 is 6000 s after
  // midnight, 01:40:00, and 1797995000 is 11000 s after it, 03:03:20.
  expected +=
      "2026-12-23T01:40:00,2026-12-23T01:40:00Z,Caf\xC3\xA9,Nouveau,Caf\xC3\xA9 - "
      "Nouveau,,200,,\r\n"
      "2026-12-23T03:03:20,2026-12-23T03:03:20Z,,\xC3\x9C"
      "ber,\xC3\x9C"
      "ber,,,,\r\n";
  // The page applies to the play log alone: the other two files are UTF-8, and their accented
  // letters come out as they went in.
  ProgramResult run = RunProgram("plogx", {"--code-page", "437", log_, scrobbled, exported});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, expected);
  EXPECT_EQ(run.err, "");
}

TEST_F(PlogxTest, DatesAndSkipsChooseThePlays) {
  struct Case {
    std::vector<std::string> options;
    std::string expected;
  };
  // Both dates are inclusive, --to up to the end of its day, and a range without plays still
  // succeeds with the header alone. --min-seconds drops a play known to be shorter: Café, 60 s
  // long, stays at 60 and goes at 61. The last play has nothing after it to measure by, and stays.
  const Case kCases[] = {
      {{"--from", "2026-12-23"}, Csv({6})},
      {{"--to", "2026-12-22"}, Csv({0, 1, 2, 3, 4, 5})},
      {{"--from", "2026-12-22", "--to", "2026-12-22"}, Csv({0, 1, 2, 3, 4, 5})},
      {{"--from", "2026-12-24"}, Csv({})},
      // The skip is followed within 10 s; Café's play ends 60 s later.
      {{"--min-seconds", "30"}, Csv({0, 1, 2, 3, 5, 6})},
      {{"--min-seconds", "61"}, Csv({0, 1, 2, 5, 6})},
      {{"--min-seconds", "60"}, Csv({0, 1, 2, 3, 5, 6})},
  };
  for (const Case& c : kCases) {
    // Reads the first two options, so a case needs at least two strings.
    SCOPED_TRACE(c.options[0] + " " + c.options[1]);
    std::vector<std::string> arguments = c.options;
    arguments.insert(arguments.end(), {"--code-page", "437", log_});
    ProgramResult run = RunProgram("plogx", arguments);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, c.expected);
  }
}

TEST_F(PlogxTest, TitlesInTheirCodePages) {
  struct Case {
    const char* code_page;
    std::string stored;
    std::string utf8;
  };
  // In the 65001 case, 0xC3 is followed by a space, which cannot continue a character: the byte
  // alone is replaced, the space stays, and " - " still divides artist from title.
  const Case kCases[] = {
      {"437",
       "Caf\x82 - \x9A"
       "ber",
       "Caf\xC3\xA9 - \xC3\x9C"
       "ber"},
      {"850", "Sigur R\xA2s - \xB5g\x91tis byrjun",
       "Sigur R\xC3\xB3s - \xC3\x81g\xC3\xA6tis byrjun"},  // Sigur Rós - Ágætis byrjun
      // Кино - Группа крови: the recorder stores each р (0xE0) as p.
      {"866", "\x8A\xA8\xAD\xAE - \x83p\xE3\xAF\xAF\xA0 \xAAp\xAE\xA2\xA8",
       "\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE - \xD0\x93p\xD1\x83\xD0\xBF\xD0\xBF\xD0\xB0 "
       "\xD0\xBAp\xD0\xBE\xD0\xB2\xD0\xB8"},
      // Наутилус: its Н (0x8D) is stored as H.
      {"866", "H\xA0\xE3\xE2\xA8\xAB\xE3\xE1",
       "H\xD0\xB0\xD1\x83\xD1\x82\xD0\xB8\xD0\xBB\xD1\x83\xD1\x81"},
      // Bytes that are no UTF-8 become U+FFFD; a character outside the BMP stays whole.
      {"65001", "Bad \xC3 - \xF0\x9F\x8E\xB5 \xFF",
       "Bad \xEF\xBF\xBD - \xF0\x9F\x8E\xB5 \xEF\xBF\xBD"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.code_page);
    ASSERT_TRUE(WriteWholeFile(log_, Record(At(2026, 6, 1, 10, 0, 0), c.stored)));
    ProgramResult run = RunProgram("plogx", {"--code-page", c.code_page, log_});
    EXPECT_EQ(run.exit_code, 0);
    // Splits the expected text at the first " - ", three bytes long; without one the artist is
    // empty and the whole text is the title, as with the second title in page 866. The row is put
    // together without CSV quoting, so no title in the table may hold a comma, a quote or a line
    // break.
    size_t dash = c.utf8.find(" - ");
    std::string artist = dash == std::string::npos ? "" : c.utf8.substr(0, dash);
    std::string title = dash == std::string::npos ? c.utf8 : c.utf8.substr(dash + 3);
    EXPECT_EQ(run.out, kCsvHeader + "2026-06-01T10:00:00,2026-06-01T10:00:00Z," + artist + "," +
                           title + "," + c.utf8 + "\r\n");
  }
}

TEST_F(PlogxTest, ListensEscapeControlsAndCharactersOutsideTheBmp) {
  ASSERT_TRUE(WriteWholeFile(
      log_, Record(At(2026, 6, 1, 10, 0, 0), "A\\B\x01\x7F - \xF0\x9F\x8E\xB5 \xE2\x80\xA8")));
  ProgramResult run =
      RunProgram("plogx", {"--format", "listenbrainz", "--code-page", "65001", log_});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, Listen("1780308000", "A\\\\B\\u0001\\u007f", "\\ud83c\\udfb5 \\u2028"));
}

// Each zone's plays in log order, with the UTC moment each must have, by the
// system's own rules of the zone; the rules of the gap, the fold and other
// zones are tested in tests/export/utc_resolver_test.cpp. A zone the system
// lacks is left out.
TEST_F(PlogxTest, LocalTimesBecomeUtcByTheZonesRules) {
  struct Play {
    DateTimeParts local;
    const char* utc;
  };
  struct Case {
    const char* zone;
    std::vector<Play> plays;
  };
  // The order of plays in a zone is part of the case, since a doubled hour is resolved by the play
  // before. In New York 01:30 and 01:40 on 1 November take the earlier reading, 05:30Z and 05:40Z;
  // 01:10 would then be 05:10Z, before its predecessor, so it takes the later one, 06:10Z.
  const Case kCases[] = {
      {"UTC",
       {{At(2026, 3, 29, 2, 30, 0), "2026-03-29T02:30:00Z"},
        {At(2026, 10, 25, 2, 30, 0), "2026-10-25T02:30:00Z"}}},
      {"Europe/Berlin",
       {{At(2026, 1, 15, 12, 0, 0), "2026-01-15T11:00:00Z"},
        {At(2026, 3, 29, 1, 30, 0), "2026-03-29T00:30:00Z"},
        {At(2026, 3, 29, 2, 30, 0), "2026-03-29T01:30:00Z"},  // the gap: forward by an hour
        {At(2026, 3, 29, 3, 10, 0), "2026-03-29T01:10:00Z"},
        {At(2026, 7, 1, 12, 0, 0), "2026-07-01T10:00:00Z"},
        {At(2026, 10, 25, 2, 30, 0), "2026-10-25T00:30:00Z"},  // doubled: the earlier reading
        {At(2026, 10, 25, 2, 20, 0), "2026-10-25T01:20:00Z"},  // the earlier is before 02:30's
        {At(2026, 10, 25, 3, 0, 0), "2026-10-25T02:00:00Z"}}},
      {"America/New_York",
       {{At(2026, 3, 8, 1, 59, 58), "2026-03-08T06:59:58Z"},
        {At(2026, 3, 8, 2, 30, 0), "2026-03-08T07:30:00Z"},
        {At(2026, 7, 4, 20, 0, 0), "2026-07-05T00:00:00Z"},
        {At(2026, 11, 1, 1, 30, 0), "2026-11-01T05:30:00Z"},
        {At(2026, 11, 1, 1, 40, 0), "2026-11-01T05:40:00Z"},
        {At(2026, 11, 1, 1, 10, 0), "2026-11-01T06:10:00Z"}}},
  };
  int zones_run = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.zone);
    // The zone must be in force before the program starts. One that cannot be had is passed over,
    // not failed, and zones_run counts the others.
    if (!ProgramsRunInTimeZone(c.zone)) continue;
    ++zones_run;
    std::string log;
    std::vector<std::pair<std::string, std::string>> rows;  // by UTC time
    for (const Play& play : c.plays) {
      log += Record(play.local, "t");
      char local[32];
      snprintf(local, sizeof(local), "%04d-%02d-%02dT%02d:%02d:%02d", play.local.year,
               play.local.month, play.local.day, play.local.hour, play.local.minute,
               play.local.second);
      // The UTC text serves as the sort key: its fields have fixed widths and run from year to
      // second, so the order of the text is the order of time. The title "t" has no " - ", hence
      // the empty artist column.
      rows.emplace_back(play.utc, std::string(local) + "," + play.utc + ",,t,t\r\n");
    }
    // The export is in UTC order: Berlin's 02:30 in the gap comes after 03:10.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string expected = kCsvHeader;
    for (const auto& row : rows) expected += row.second;
    ASSERT_TRUE(WriteWholeFile(log_, log));
    ProgramResult run = RunProgram("plogx", {log_});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, expected);
  }
  // Without this check a machine that offers none of the zones would pass the test with nothing
  // compared.
  EXPECT_GT(zones_run, 0) << "started in a zone of the table";
  ProgramsRunInTimeZone("UTC");
}

TEST_F(PlogxTest, EveryFailureHasItsCodeAndOneLine) {
  const std::string missing = File("missing.log");
  struct Case {
    std::vector<std::string> arguments;
    int code;
    std::string err;
  };
  // Code 1 stands for arguments that cannot be used, 2 for an input that cannot be read, 3 for an
  // output refused or not written. An `err` that ends in a colon and a space is just the beginning
  // of the line, as the system's wording after it differs between machines.
  const Case kCases[] = {
      {{}, 1, "plogx: no play log given; see plogx --help\n"},
      {{log_, missing}, 2, "plogx: cannot open play log " + missing + ": "},
      {{"--format", "xml", log_},
       1,
       "plogx: unknown format xml (csv, scrobbler, listenbrainz, html or play-log); see plogx "
       "--help\n"},
      {{"--frm", "2026-01-01", log_}, 1, "plogx: unknown option --frm; see plogx --help\n"},
      {{"--from", "2026-02-30", log_},
       1,
       "plogx: invalid date in --from 2026-02-30 (YYYY-MM-DD, 1980 to 2107); see plogx --help\n"},
      {{"--from", "2026-05-02", "--to", "2026-05-01", log_},
       1,
       "plogx: --from is after --to; see plogx --help\n"},
      {{"--min-seconds", "-1", log_},
       1,
       "plogx: invalid number in --min-seconds -1; see plogx --help\n"},
      {{log_, "-o"}, 1, "plogx: -o needs a value; see plogx --help\n"},
      {{"--code-page", "1", log_},
       1,
       "plogx: code page 1 is not a single-byte code page known here\n"},
      {{missing}, 2, "plogx: cannot open play log " + missing + ": "},
      {{folder_}, 2, "plogx: cannot open play log " + folder_ + ": "},
      {{"-o", log_, log_},
       3,
       "plogx: will not write " + log_ + ": it is the play log " + log_ + "\n"},
      {{"-o", JoinPath(File("no folder"), "out.csv"), log_},
       3,
       "plogx: cannot write " + JoinPath(File("no folder"), "out.csv") + ": "},
      // Refused before anything is written beside it.
      {{"-o", folder_, log_}, 3, "plogx: will not write " + folder_ + ": it is a folder\n"},
      {{"-o", folder_ + "/", log_}, 3, "plogx: will not write " + folder_ + "/: it is a folder\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.err);
    ProgramResult run = RunProgram("plogx", c.arguments);
    EXPECT_EQ(run.exit_code, c.code);
    // This holds for the case of a good log followed by a missing one too: the plays of the first
    // are not printed before the second has been opened.
    EXPECT_EQ(run.out, "");
    // A reason of the system's own follows the colon, in one line.
    EXPECT_EQ(run.err.substr(0, c.err.size()), c.err);
    // Together with the check of the beginning, one single line break means that an expected text
    // which ends in one is the whole output.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
    EXPECT_EQ(run.err.back(), '\n');
  }
  EXPECT_EQ(ReadWholeFile(log_), kFixtureLog) << "the log is never written";
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"play.log"}) << "nothing is left behind";
}

TEST_F(PlogxTest, HelpAndVersionGoToStandardOutput) {
  ProgramResult help = RunProgram("plogx", {"--help"});
  EXPECT_EQ(help.exit_code, 0);
  // rfind with position 0 looks at the start alone, so this asks whether the text begins with the
  // usage line.
  EXPECT_EQ(help.out.rfind("usage: plogx [--format csv|scrobbler|listenbrainz|html|play-log]", 0),
            0u);
  // An 80-column terminal shows every line whole.
  std::istringstream lines(help.out);
  for (std::string line; std::getline(lines, line);) {
    // Where the program ends its lines with CR LF, getline leaves the CR, which takes no column
    // and must not count.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    EXPECT_LE(line.size(), 79u) << line;
  }
  EXPECT_EQ(help.err, "");
  ProgramResult version = RunProgram("plogx", {"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out, "plogx 1.0\n");
}

TEST_F(PlogxTest, OutputFileTakesItsPlaceWholeAtTheEnd) {
  const std::string out = File("history.csv");
  // The old file is far longer than the new export, so writing over it in place without cutting it
  // would leave a tail of x. It begins with the CSV header because plogx refuses to replace a file
  // that is not an export of its own.
  ASSERT_TRUE(WriteWholeFile(out, kCsvHeader + std::string(100000, 'x')));
  ProgramResult run = RunProgram("plogx", {"--code-page", "437", "-o", out, log_});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ReadWholeFile(out), Csv({0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"history.csv", "play.log"}));
}

TEST_F(PlogxTest, OldExportStaysWholeWhenTheLogCannotBeRead) {
  const std::string out = File("history.csv");
  const std::string old_export = Csv({0, 1});
  ASSERT_TRUE(WriteWholeFile(out, old_export));
  // A log that is missing and one that is a folder. The output is a proper export and could be
  // replaced, so code 2 and the untouched file show that the failed reading alone stopped the run.
  for (const std::string& log : {File("missing.log"), folder_}) {
    SCOPED_TRACE(log);
    ProgramResult run = RunProgram("plogx", {"-o", out, log});
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(ReadWholeFile(out), old_export);
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"history.csv", "play.log"}));
  }
}

// An export its owner made read-only is kept, refused before anything is
// written beside it, though a rename would need only the folder's permission.
TEST_F(PlogxTest, AReadOnlyExportIsKept) {
  const std::string out = File("history.csv");
  const std::string old_export = Csv({0, 1});
  ASSERT_TRUE(WriteWholeFile(out, old_export));
  if (!MakeReadOnly(out)) {
    // The file is made writable before the skip, since GTEST_SKIP leaves the test at once and the
    // line at the end would not be reached.
    MakeWritable(out);
    GTEST_SKIP() << "this run may write a read-only file (root)";
  }
  ProgramResult run = RunProgram("plogx", {"-o", out, log_});
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_EQ(run.out, "");
  const std::string line = "plogx: cannot write " + out + ": ";
  EXPECT_EQ(run.err.substr(0, line.size()), line);
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
  EXPECT_EQ(ReadWholeFile(out), old_export);
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"history.csv", "play.log"}));
  MakeWritable(out);
}

TEST_F(PlogxTest, OutputNamingTheLogByAnotherNameIsRefused) {
  const std::string link = File("link.csv");
  std::error_code error;
  // A hard link is a second name of the same file, and neither name tells of the other. Comparing
  // paths would miss it, so plogx has to recognise the file itself; the second output in the loop
  // is the same file by a roundabout path.
  std::filesystem::create_hard_link(log_, link, error);
  ASSERT_FALSE(error) << error.message();
  for (const std::string& out : {link, File(".") + "/play.log"}) {
    SCOPED_TRACE(out);
    ProgramResult run = RunProgram("plogx", {"--format", "html", "-o", out, log_});
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_EQ(run.err, "plogx: will not write " + out + ": it is the play log " + log_ + "\n");
    EXPECT_EQ(ReadWholeFile(log_), kFixtureLog);
  }
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"link.csv", "play.log"}));
}

// `plogx -o play.log history.csv`, the names swapped: the export would take
// the history's place.
TEST_F(PlogxTest, SwappedNamesLeaveThePlayLogWhole) {
  const std::string history = File("history.csv");
  const std::string old_export = Csv({0, 1});
  ASSERT_TRUE(WriteWholeFile(history, old_export));
  // The log is not an input here, so the check against the inputs cannot catch it. What protects
  // it is its content, which is not that of an export; code 3 tells that the output was refused.
  ProgramResult run = RunProgram("plogx", {"-o", log_, history});
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "plogx: will not replace " + log_ + ": it is not an export of plogx\n");
  EXPECT_EQ(ReadWholeFile(log_), kFixtureLog);
  EXPECT_EQ(ReadWholeFile(history), old_export);
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"history.csv", "play.log"}));
}

// `plogx play.log >>play.log` would read its own output for ever.
TEST_F(PlogxTest, StandardOutputThatIsTheLogIsRefused) {
  const std::string err = File("err.txt");
  // Standard output is opened for appending to the log itself, so there is no -o name to compare,
  // and the program must look at the file behind the open stream.
  EXPECT_EQ(RunWithOutputAppendedTo("plogx", {log_}, log_, err), 3);
  EXPECT_EQ(ReadWholeFile(err),
            "plogx: will not write standard output: it is the play log " + log_ + "\n");
  EXPECT_EQ(ReadWholeFile(log_), kFixtureLog);
}

TEST_F(PlogxTest, TheNullDeviceIsWrittenStraight) {
  for (const char* format : {"csv", "html"}) {
    SCOPED_TRACE(format);
    ProgramResult run = RunProgram("plogx", {"--format", format, "-o", NullDeviceName(), log_});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    // Taking the device's place as with an ordinary export would leave a regular file under its
    // name, which this check would notice.
    EXPECT_TRUE(IsCharacterDevice(NullDeviceName())) << "the device is never replaced";
  }
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"play.log"});
}

// The page itself is checked in a browser (tests/export/page_in_chromium.sh); here
// only that it is written, whole, with its figures and rows.
TEST_F(PlogxTest, PageHoldsTheFiguresAndTopRows) {
  ProgramResult run = RunProgram("plogx", {"--format", "html", "--code-page", "437", log_});
  EXPECT_EQ(run.exit_code, 0);
  const std::string& page = run.out;
  EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0u);
  // The same seven plays as the CSV rows. They have five artists, because "No dash here" and "Solo
  // - " name none, and fall on two days, as the record with day 0 counts nowhere.
  EXPECT_NE(page.find("<dt>Plays</dt><dd>7</dd>"), std::string::npos);
  EXPECT_NE(page.find("<dt>Distinct titles</dt><dd>7</dd>"), std::string::npos);
  EXPECT_NE(page.find("<dt>Distinct artists</dt><dd>5</dd>"), std::string::npos);
  EXPECT_NE(page.find("<dt>First play</dt><dd><span>2026-12-22</span> <span>03:09</span></dd>"),
            std::string::npos);
  EXPECT_NE(page.find("<dt>Last play</dt><dd><span>2026-12-23</span> <span>00:00</span></dd>"),
            std::string::npos);
  EXPECT_NE(page.find("<dt>Days with plays</dt><dd>2</dd>"), std::string::npos);
  EXPECT_NE(page.find("Caf\xC3\xA9 - \xC3\x9C"
                      "ber Alles"),
            std::string::npos);
  // Quotes are escaped for HTML, and the tab, the CR and the LF become one space each, hence two
  // spaces before "end" where the scrobbler log has one.
  EXPECT_NE(page.find("Quote &quot;Q&quot;, comma - Tab and CR LF  end"), std::string::npos);
  // Its script is inline and nothing is fetched.
  EXPECT_EQ(page.find(" src="), std::string::npos);
  EXPECT_EQ(page.find("://"), std::string::npos);
  // The closing tag and its line break are eight bytes; finding them at the very end shows that
  // the page was not cut short.
  EXPECT_EQ(page.substr(page.size() - 8), "</html>\n");
}

// The fixture without the record cut short at its end, then one more play.
const std::string kFixtureGrown = kFixtureLog.substr(0, kFixtureLog.size() - 12) +
                                  Record(At(2026, 12, 23, 0, 4, 0), "New - Play");

// Week by week: each export since the mark holds only what came after the
// last one, and the mark, made by the first, moves with each.
TEST_F(PlogxTest, EachExportSinceTheMarkHoldsOnlyWhatIsNew) {
  const std::string mark = File("listens.mark"), out = File("new.jsonl");
  const std::vector<std::string> arguments = {
      "--format", "listenbrainz", "--code-page", "437", "--since-mark", mark, "-o", out, log_};
  struct Week {
    std::string log;
    std::string listens;
    std::string mark;
  };
  // The first run finds no mark and exports all seven plays. The second finds nothing newer and
  // replaces the export with an empty file, leaving the mark as it was. The third adds the play at
  // 00:04:00, 1797984000 + 240. same_second counts the plays exported with the mark's own second,
  // so that others of that second can be told from them.
  const Week kWeeks[] = {
      {kFixtureLog, kFixtureListens, "plogx mark 1\nlistened_at 1797984000\nsame_second 1\n"},
      {kFixtureLog, "", "plogx mark 1\nlistened_at 1797984000\nsame_second 1\n"},
      {kFixtureGrown, Listen("1797984240", "New", "Play"),
       "plogx mark 1\nlistened_at 1797984240\nsame_second 1\n"},
  };
  // The weeks must run in this order and in one folder: the mark and the export left by one are
  // the starting point of the next.
  for (const Week& week : kWeeks) {
    SCOPED_TRACE(week.mark);
    ASSERT_TRUE(WriteWholeFile(log_, week.log));
    ProgramResult run = RunProgram("plogx", arguments);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadWholeFile(out), week.listens);
    EXPECT_EQ(ReadWholeFile(mark), week.mark);
  }
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"listens.mark", "new.jsonl", "play.log"}));

  // A file that is no mark is neither read nor replaced.
  ASSERT_TRUE(WriteWholeFile(mark, "my notes\n"));
  ProgramResult refused = RunProgram("plogx", arguments);
  EXPECT_EQ(refused.exit_code, 2);
  EXPECT_EQ(refused.err, "plogx: cannot read mark " + mark + ": it is not a mark of plogx\n");
  EXPECT_EQ(ReadWholeFile(mark), "my notes\n");
  const std::string new_file = File("new.txt"), same_file = JoinPath(File("."), "new.txt");
  // Two spellings of one file, and neither exists when the run begins. The export is written first
  // and stays; the run then ends with code 1 instead of putting the mark over it.
  ProgramResult the_output = RunProgram("plogx", {"--since-mark", new_file, "-o", same_file, log_});
  EXPECT_EQ(the_output.exit_code, 1);
  EXPECT_EQ(the_output.err, "plogx: the mark " + new_file + " is the output " + same_file + "\n");
  EXPECT_EQ(ReadWholeFile(new_file).value_or("").substr(0, 10), kCsvHeader.substr(0, 10))
      << "the export stays, and no mark takes its place";
  // A mark that names the log is refused like an output that does, with code 3. The log still
  // holds the last week's plays, so it is compared with kFixtureGrown.
  ProgramResult the_log = RunProgram("plogx", {"--since-mark", log_, log_});
  EXPECT_EQ(the_log.exit_code, 3);
  EXPECT_EQ(the_log.err,
            "plogx: will not write mark " + log_ + ": it is the play log " + log_ + "\n");
  EXPECT_EQ(ReadWholeFile(log_), kFixtureGrown);
}

// The plays as a play log of their own, stamps and stored bytes as they
// were, which plogds ranks like the recorder's.
TEST_F(PlogxTest, PlaysBecomeAPlayLogThatPlogdsRanks) {
  const std::string copy = File("history.log"), report = File("top.txt");
  // No code page is given, as the stored bytes are copied and not converted: 0x82 comes out as
  // 0x82.
  ProgramResult run = RunProgram("plogx", {"--format", "play-log", "-o", copy, log_});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  // Seven of the fixture's ten records: the untitled one, the one with day 0 and the one cut short
  // are not copied. The scrobbler log would thus no longer find the end that the untitled record
  // gave to Café.
  EXPECT_EQ(ReadWholeFile(copy),
            Record(At(2026, 12, 22, 3, 9, 58), "Daft Punk - One More Time") +
                Record(At(2026, 12, 22, 3, 14, 0), "No dash here") +
                Record(At(2026, 12, 22, 5, 14, 0), "Quote \"Q\", comma - Tab\tand CR LF\r\nend") +
                Record(At(2026, 12, 22, 5, 17, 30),
                       "Caf\x82 - \x9A"
                       "ber Alles") +
                Record(At(2026, 12, 22, 5, 30, 0), "Skipped - Track") +
                Record(At(2026, 12, 22, 5, 30, 10), "Nina Simone - Feeling Good") +
                Record(At(2026, 12, 23, 0, 0, 0), "Solo - "));
  ProgramResult ranked = RunProgram("plogds", {copy, report, "5", "2147483647"});
  EXPECT_EQ(ranked.exit_code, 0);
  EXPECT_NE(ReadWholeFile(report).value_or("").find("Nina Simone - Feeling Good"),
            std::string::npos);

  // -o never names the log, and a play log, the one plogx wrote too, is
  // never replaced: nothing tells it from the recorder's.
  const std::pair<std::string, std::string> kRefused[] = {
      {log_, "plogx: will not write " + log_ + ": it is the play log " + log_ + "\n"},
      {copy, "plogx: will not replace " + copy + ": it is not an export of plogx\n"}};
  // Two different checks: log_ is refused because it is an input of the run, and `copy`, which is
  // not one, because of its content.
  for (const auto& [out, err] : kRefused) {
    ProgramResult refused = RunProgram("plogx", {"--format", "play-log", "-o", out, log_});
    EXPECT_EQ(refused.exit_code, 3);
    EXPECT_EQ(refused.err, err);
  }
  EXPECT_EQ(ReadWholeFile(log_), kFixtureLog);
}

}  // namespace

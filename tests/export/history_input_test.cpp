/*
 * Checks how the kind of an input file is told from its bytes, and how inputs that hold the same
 * plays become one history. One table of ten plays is encoded five ways into files in memory;
 * KnowInput gives the kind, ReadHistoryInput fills that input's slot, and a source over the log or
 * the read plays feeds MergedHistory. Lines turns the outcome into text to compare. A change to a
 * play in the table has to be made in the expected texts too.
 */
#include "export/history_input.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/code_page_table.h"
#include "common/listen_event.h"
#include "common/listen_line.h"
#include "common/packed_date_time.h"
#include "common/wall_clock_time.h"
#include "export/listen_play_source.h"
#include "export/merged_history.h"
#include "export/play_log_source.h"
#include "tests/export/export_fakes.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/play_log_bytes.h"

namespace {

// The low byte of the packed time comes first: the minute's low three bits times 32, plus half the
// seconds. A time of day can thus be chosen for the first byte it gives: 10:01:06 gives 1 * 32 + 3
// = 35, which is '#'.
std::string Record(int hour, int minute, int second, const std::string& title) {
  return RecordBytes(PackDateTime({2026, 12, 20, hour, minute, second}), title);
}

std::string ListenHeader() {
  std::string header;
  EncodeListenHeader(&header);
  return header;
}

TEST(HistoryInputTest, EachInputIsKnownByItsContent) {
  const std::string kListen =
      "{\"listened_at\": 1, \"track_metadata\": {\"artist_name\": \"A\", \"track_name\": \"T\"}}";
  struct Case {
    const char* name;
    // A std::string with its own length, since a record may hold zero bytes: the one at 10:00:00
    // begins with one.
    std::string bytes;
    InputKind kind;
  };
  // Content that fits no other kind counts as a play log, the empty file too. In the object of
  // another kind, the first line decides, though a good listen follows. Two records imitate two
  // bytes at once: 11:42:54 packs to 91 and 93, '[' and ']', and 15:25:00 to 32 and 123, a blank
  // and '{'.
  const Case kCases[] = {
      {"a play log", Record(10, 0, 0, "A - T"), InputKind::PlayLog},
      {"an empty file", "", InputKind::PlayLog},
      {"a listen log", ListenHeader(), InputKind::ListenLog},
      {"a scrobbler log", "#AUDIOSCROBBLER/1.1\r\n#TZ/UNKNOWN\r\n", InputKind::ScrobblerLog},
      {"JSON Lines", kListen + "\n" + kListen + "\n", InputKind::ListenBrainzLines},
      {"JSON Lines after blank lines and a byte-order mark", "\xEF\xBB\xBF\n \n" + kListen,
       InputKind::ListenBrainzLines},
      {"an array", "[" + kListen + "," + kListen + "]", InputKind::ListenBrainzArray},
      {"a pretty-printed array", "[\n  {\n    \"listened_at\": 1\n  }\n]\n",
       InputKind::ListenBrainzArray},
      {"an empty array", " [\n]\n", InputKind::ListenBrainzArray},
      {"an object of another kind", "{\"a\": 1}\n" + kListen + "\n", InputKind::PlayLog},
      {"an array of something else", "[1, " + kListen + "]", InputKind::PlayLog},
      {"a scrobbler header with more on its line", "#AUDIOSCROBBLER/1.1 x\n#TZ/UTC\n",
       InputKind::PlayLog},
      // Play logs whose first stamp begins with the bytes the others begin
      // with: 10:01:06 is '#', 10:03:54 '{', 10:02:54 '[', 10:01:00 a blank.
      {"a play log that begins with #", Record(10, 1, 6, "#AUDIOSCROBBLER/1.1"),
       InputKind::PlayLog},
      {"a play log that begins with {", Record(10, 3, 54, "\"listened_at\": 1}\n"),
       InputKind::PlayLog},
      {"a play log that begins with [", Record(10, 2, 54, "{\"listened_at\": 1}]"),
       InputKind::PlayLog},
      {"a play log that begins with [] (11:42:54)", Record(11, 42, 54, "]"), InputKind::PlayLog},
      {"a play log that begins with a blank and {", Record(15, 25, 0, kListen), InputKind::PlayLog},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem files;
    files.SetContents("in", c.bytes);
    // Starts as ListenLog, which one case alone expects, so a KnowInput that reports success
    // without setting the kind fails in the others.
    InputKind kind = InputKind::ListenLog;
    ASSERT_TRUE(KnowInput(files, "in", &kind).ok);
    EXPECT_EQ(kind, c.kind);
  }
}

// Ten plays, as each kind of input would hold them. 2026-12-20, the zone an
// hour east of UTC: local 10:00:00 is 1797760800.
struct TenPlay {
  // Counted from 10:00:00 local. The seconds have to be even: the play log's stamp stores half
  // their number, so an odd one would not come back the same.
  int minute, second;
  const char* artist;  // UTF-8; "" none
  const char* title;
  const char* stored;  // the play log's record, code page 437
  const char* album;
  int64_t seconds;  // the track's length
};
// In time order, which the expected histories follow. The plays include ones without an artist,
// letters that code page 437 has (\x82, \x9A), characters it lacks, which become one '?' apiece
// (six for the fourth play's artist), a track repeated after half an hour, and a title that ends
// in the separator itself.
const TenPlay kTenPlays[] = {
    {0, 0, "Daft Punk", "One More Time", "Daft Punk - One More Time", "Discovery", 320},
    {5, 0, "", "No dash here", "No dash here", "", 200},
    {10, 0, "Caf\xC3\xA9",
     "\xC3\x9C"
     "ber Alles",
     "Caf\x82 - \x9A"
     "ber Alles",
     "\xC3\x9C", 180},
    {15, 0, "\xE5\xAE\x87\xE5\xA4\x9A\xE7\x94\xB0\xE3\x83\x92\xE3\x82\xAB\xE3\x83\xAB",
     "First Love", "?????? - First Love", "First Love", 257},
    {20, 0, "Emoji", "\xF0\x9F\x8E\xB5 Night", "Emoji - ? Night", "", 100},
    {25, 0, "Nina Simone", "Feeling Good", "Nina Simone - Feeling Good", "I Put a Spell", 173},
    {30, 0, "Daft Punk", "One More Time", "Daft Punk - One More Time", "Discovery", 320},
    // The same track again 6 s later: two listens in each input.
    {35, 0, "A", "B", "A - B", "", 6},
    {35, 6, "A", "B", "A - B", "", 6},
    {40, 0, "", "Solo - ", "Solo - ", "", 60},
};
constexpr int64_t kTen = 1797760800;  // 10:00:00 local, 09:00:00 UTC
constexpr int64_t kHour = 3600;

int64_t Utc(const TenPlay& play) { return kTen - kHour + play.minute * 60 + play.second; }

std::string TenPlayLog() {
  std::string log;
  for (const TenPlay& play : kTenPlays) log += Record(10, play.minute, play.second, play.stored);
  return log;
}

std::string TenListenLog() {
  std::string log = ListenHeader(), line;
  for (const TenPlay& play : kTenPlays) {
    ListenEvent begin;
    // The id counts milliseconds, here 400 past the second. The history still has to show the
    // whole second, as the inputs that keep only seconds do.
    begin.id = Utc(play) * 1000 + 400;
    begin.time = {begin.id, 60};
    begin.player_key = begin.player = "mpv";
    begin.artist = play.artist;
    begin.title = play.title;
    begin.album = play.album;
    begin.length_ms = play.seconds * 1000;
    begin.stored = play.stored;
    EncodeListenEvent(begin, &line);
    log += line;
  }
  return log;
}

// A track without an artist is written as [unknown] and has to come back with an empty artist. The
// length is in seconds here but in milliseconds in the history: 320 becomes 320000.
std::string TenScrobblerLog() {
  std::string log = "#AUDIOSCROBBLER/1.1\n#TZ/UTC\n#CLIENT/Rockbox\n";
  for (const TenPlay& play : kTenPlays) {
    log += std::string(*play.artist ? play.artist : "[unknown]") + "\t" + play.album + "\t" +
           play.title + "\t\t" + std::to_string(play.seconds) + "\tL\t" +
           std::to_string(Utc(play)) + "\t\n";
  }
  return log;
}

// `between` is white space put between the members, so one function gives the one-line and the
// indented form. Texts go in without JSON escaping, so the table must not hold a quote or a
// backslash in them.
std::string TenListen(const TenPlay& play, const char* between) {
  std::string listen = std::string("{") + between +
                       "\"listened_at\": " + std::to_string(Utc(play)) + "," + between +
                       "\"track_metadata\": {" + between + "\"track_name\": \"" + play.title + "\"";
  // An artist or album that is not known is a key left out, not an empty string.
  if (*play.artist)
    listen += std::string(",") + between + "\"artist_name\": \"" + play.artist + "\"";
  if (*play.album)
    listen += std::string(",") + between + "\"release_name\": \"" + play.album + "\"";
  return listen +
         ", \"additional_info\": {\"duration_ms\": " + std::to_string(play.seconds * 1000) +
         ", \"media_player\": \"Rockbox\"}" + between + "}" + between + "}";
}

std::string TenListenLines() {
  std::string lines;
  for (const TenPlay& play : kTenPlays) lines += TenListen(play, " ") + "\n";
  return lines;
}

std::string TenListenArray() {
  std::string array = "[";
  for (const TenPlay& play : kTenPlays) {
    array += std::string(array.size() > 1 ? "," : "") + "\n  " + TenListen(play, "\n    ");
  }
  return array + "\n]\n";
}

// Each listen of the history in a line: its local time and UTC, its text
// where an input kept it, its stored title, album and length.
std::string Lines(const std::vector<ListenPlay>& history) {
  std::string lines;
  for (const ListenPlay& play : history) {
    AppendIsoTime(play.local_time, &lines);
    lines += " " + std::to_string(play.utc_time) + " ";
    lines += play.text_known ? play.artist + " / " + play.title : std::string("(no text)");
    lines += " [" + play.stored_title + "] " + play.album + " " + std::to_string(play.length_ms);
    lines += "\n";
  }
  return lines;
}

// The inputs merged into one history as a run merges them.
std::vector<ListenPlay> Merged(std::vector<std::unique_ptr<PlaySource>>& sources,
                               const std::vector<InputPlays>& inputs) {
  // sources[i] and inputs[i] belong to the same file. The two lists have to keep the same order,
  // or a source would be added with another input's listen_log.
  MergedHistory history;
  for (size_t i = 0; i < sources.size(); ++i) history.Add(*sources[i], inputs[i].listen_log);
  std::vector<ListenPlay> plays;
  const HistoryPlay* play;
  while (history.Next(&play)) plays.push_back(play->play);
  return plays;
}

// Each input read as a run reads it: a play log streamed, the others whole.
std::vector<ListenPlay> Merged(FileSystem& files, const std::vector<std::string>& names,
                               const CodePageEncoder& encoder, LocalZone& zone) {
  // Sized once, before the loop, so that no growth moves an element after a source was made from
  // its plays.
  std::vector<InputPlays> inputs(names.size());
  std::vector<std::unique_ptr<PlaySource>> sources;
  for (size_t i = 0; i < names.size(); ++i) {
    InputKind kind = InputKind::PlayLog;
    // EXPECT and not ASSERT, which needs a function that returns void.
    EXPECT_TRUE(KnowInput(files, names[i], &kind).ok) << names[i];
    InputRead read = ReadHistoryInput(files, names[i], kind, encoder, zone, &inputs[i]);
    EXPECT_EQ(read.status, StreamStatus::Ok) << names[i];
    // A line dropped as damaged could otherwise go unseen, as another input may hold the same
    // play.
    EXPECT_EQ(read.damaged, 0) << names[i];
    if (kind == InputKind::PlayLog) {
      // A play log's plays come from the file through this source, opened before the merge draws
      // from it, and not from the `plays` of its slot.
      auto log = std::make_unique<PlayLogSource>(files, zone);
      log->Open(ShortText(names[i]));
      EXPECT_EQ(log->status(), StreamStatus::Ok) << names[i];
      sources.push_back(std::move(log));
    } else {
      sources.push_back(std::make_unique<ListenPlaySource>(inputs[i].plays));
    }
  }
  return Merged(sources, inputs);
}

// The same ten plays as a play log, its listen log, a scrobbler log and a
// ListenBrainz export of each kind, merged in every combination and order:
// each listen once, its text wherever an input other than a play log holds
// it.
TEST(HistoryInputTest, EveryCombinationOfTheTenPlaysIsOneHistory) {
  // Two blanks in a row mark an empty field: after 1797757500 there is no artist, and after [No
  // dash here] no album. Lines leaves out the player, which differs between inputs (mpv, Rockbox),
  // so one text can serve for them all.
  const char* const kHistory =
      "2026-12-20T10:00:00 1797757200 Daft Punk / One More Time [Daft Punk - One More Time] "
      "Discovery 320000\n"
      "2026-12-20T10:05:00 1797757500  / No dash here [No dash here]  200000\n"
      "2026-12-20T10:10:00 1797757800 Caf\xC3\xA9 / \xC3\x9C"
      "ber Alles [Caf\x82 - \x9A"
      "ber Alles] \xC3\x9C 180000\n"
      "2026-12-20T10:15:00 1797758100 "
      "\xE5\xAE\x87\xE5\xA4\x9A\xE7\x94\xB0\xE3\x83\x92\xE3\x82\xAB\xE3\x83\xAB / First Love "
      "[?????? - First Love] First Love 257000\n"
      "2026-12-20T10:20:00 1797758400 Emoji / \xF0\x9F\x8E\xB5 Night [Emoji - ? Night]  100000\n"
      "2026-12-20T10:25:00 1797758700 Nina Simone / Feeling Good [Nina Simone - Feeling Good] "
      "I Put a Spell 173000\n"
      "2026-12-20T10:30:00 1797759000 Daft Punk / One More Time [Daft Punk - One More Time] "
      "Discovery 320000\n"
      "2026-12-20T10:35:00 1797759300 A / B [A - B]  6000\n"
      "2026-12-20T10:35:06 1797759306 A / B [A - B]  6000\n"
      "2026-12-20T10:40:00 1797759600  / Solo -  [Solo - ]  60000\n";
  const char* const kPlayLogAlone =
      "2026-12-20T10:00:00 1797757200 (no text) [Daft Punk - One More Time]  -1\n"
      "2026-12-20T10:05:00 1797757500 (no text) [No dash here]  -1\n"
      "2026-12-20T10:10:00 1797757800 (no text) [Caf\x82 - \x9A"
      "ber Alles]  -1\n"
      "2026-12-20T10:15:00 1797758100 (no text) [?????? - First Love]  -1\n"
      "2026-12-20T10:20:00 1797758400 (no text) [Emoji - ? Night]  -1\n"
      "2026-12-20T10:25:00 1797758700 (no text) [Nina Simone - Feeling Good]  -1\n"
      "2026-12-20T10:30:00 1797759000 (no text) [Daft Punk - One More Time]  -1\n"
      "2026-12-20T10:35:00 1797759300 (no text) [A - B]  -1\n"
      "2026-12-20T10:35:06 1797759306 (no text) [A - B]  -1\n"
      "2026-12-20T10:40:00 1797759600 (no text) [Solo - ]  -1\n";
  MemoryFileSystem files;
  // play.log has to stay first: its bit is 1, and `subset == 1` below picks the text of the play
  // log alone.
  const std::string kNames[] = {"play.log", "listen.log", ".scrobbler.log", "listens.jsonl",
                                "listens.json"};
  files.SetContents(kNames[0], TenPlayLog());
  files.SetContents(kNames[1], TenListenLog());
  files.SetContents(kNames[2], TenScrobblerLog());
  files.SetContents(kNames[3], TenListenLines());
  files.SetContents(kNames[4], TenListenArray());
  CodePageEncoder encoder;
  ASSERT_TRUE(encoder.Load(437));
  // The offset in seconds has to agree with kHour, or the play log's local times would not meet
  // the UTC of the other inputs.
  ScriptedZone zone(3600);
  // Five files give 31 sets that are not empty, each run in the order of kNames and in reverse: 62
  // merges. Subset 5, bits 1 and 4, is play.log with .scrobbler.log.
  for (int subset = 1; subset < 32; ++subset) {
    for (bool reversed : {false, true}) {
      std::vector<std::string> names;
      for (int i = 0; i < 5; ++i) {
        if (subset & (1 << i)) names.push_back(kNames[i]);
      }
      if (reversed) names.assign(names.rbegin(), names.rend());
      std::string trace;
      for (const std::string& name : names) trace += name + " ";
      SCOPED_TRACE(trace);
      EXPECT_EQ(Lines(Merged(files, names, encoder, zone)), subset == 1 ? kPlayLogAlone : kHistory);
    }
  }
}

// Two titles that the code page gives the same bytes are two listens where
// the inputs kept their text; a title alone is the same as its artist and
// title that another input split.
TEST(HistoryInputTest, TextsTellListensApartThatStoredTitlesDoNot) {
  MemoryFileSystem files;
  // The listens of both pairs lie 2 s apart, near enough to be taken for one, as the second pair
  // shows. The length 0 has to come out as not known, -1.
  files.SetContents(".scrobbler.log",
                    "#AUDIOSCROBBLER/1.1\n#TZ/UTC\n#CLIENT/x\n"
                    "A\t\t\xE6\x97\xA5\xE6\x9C\xAC\t\t0\tL\t1000\t\n"
                    "[unknown]\t\tB - C\t\t0\tL\t2000\t\n");
  files.SetContents("listens.jsonl",
                    "{\"listened_at\": 1002, \"track_metadata\": {\"artist_name\": \"A\", "
                    "\"track_name\": \"\\u4e2d\\u56fd\"}}\n"
                    "{\"listened_at\": 2002, \"track_metadata\": {\"artist_name\": \"B\", "
                    "\"track_name\": \"C\"}}\n");
  CodePageEncoder encoder;
  ASSERT_TRUE(encoder.Load(437));
  ScriptedZone zone(0);
  // Three listens from four: 1000 and 1002 stay apart by their text, while 2002 joins 2000, whose
  // time and unsplit title are kept.
  EXPECT_EQ(Lines(Merged(files, {".scrobbler.log", "listens.jsonl"}, encoder, zone)),
            "1970-01-01T00:16:40 1000 A / \xE6\x97\xA5\xE6\x9C\xAC [A - ??]  -1\n"
            "1970-01-01T00:16:42 1002 A / \xE4\xB8\xAD\xE5\x9B\xBD [A - ??]  -1\n"
            "1970-01-01T00:33:20 2000  / B - C [B - C]  -1\n");
}

}  // namespace

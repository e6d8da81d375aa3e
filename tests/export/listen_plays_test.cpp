#include "export/listen_plays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/listen_line.h"
#include "export/listen_play_source.h"
#include "export/listen_play_stream.h"
#include "export/stored_plays.h"
#include "export/title_text.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/temp_folder_test.h"

namespace {

// 2026-01-05T12:00:00Z in milliseconds.
constexpr int64_t kNoon = 1767614400000;

struct Line {
  char kind;  // 'b' a begin, 'e' an end
  int64_t id;
  int64_t played_ms;  // on an end
};

// The titles and times played of the listens of the log of `lines`: each
// begin's title is "Track" and the minute of its id after noon.
std::vector<std::string> Read(const std::vector<Line>& lines) {
  std::string log, line;
  EncodeListenHeader(&log);
  for (const Line& l : lines) {
    ListenEvent event;
    event.kind = l.kind == 'b' ? ListenEventKind::Begin : ListenEventKind::End;
    event.id = kNoon + l.id * 60000;
    event.time = {event.id, 0};
    event.played_ms = l.kind == 'b' ? 0 : l.played_ms;
    if (l.kind == 'b') event.title = "Track " + std::to_string(l.id);
    EncodeListenEvent(event, &line);
    log += line;
  }
  MemoryFileSystem files;
  files.SetContents("listen.log", log);
  CodePageEncoder encoder;
  EXPECT_TRUE(encoder.Load(kUtf8CodePage));
  StoredPlays plays;
  EXPECT_EQ(ReadListenPlays(files, "listen.log", encoder, {0}, 1, &plays).status, StreamStatus::Ok);
  std::vector<std::string> read;
  for (size_t i = 0; i < plays.size(); ++i) {
    read.push_back(plays[i].title + " " + std::to_string(plays[i].played_ms));
  }
  return read;
}

// Each listen gets the time played of its last later line, wherever that
// stands and whatever the order of the ids.
TEST(ListenPlaysTest, LaterLinesFindTheirListen) {
  struct Case {
    const char* name;
    std::vector<Line> lines;
    std::vector<std::string> plays;
  };
  const Case kCases[] = {
      {"each end after its begin",
       {{'b', 1, 0}, {'e', 1, 5000}, {'b', 2, 0}, {'e', 2, 7000}},
       {"Track 1 5000", "Track 2 7000"}},
      {"an end of a listen long before, a line of no listen",
       {{'b', 1, 0},
        {'b', 2, 0},
        {'b', 3, 0},
        {'b', 4, 0},
        {'b', 5, 0},
        {'b', 6, 0},
        {'e', 1, 1000},
        {'e', 9, 9000},
        {'e', 6, 6000},
        {'e', 1, 1500}},
       {"Track 1 1500", "Track 2 -1", "Track 3 -1", "Track 4 -1", "Track 5 -1", "Track 6 6000"}},
      {"ids out of order",
       {{'b', 5, 0},
        {'b', 7, 0},
        {'b', 3, 0},
        {'b', 6, 0},
        {'b', 1, 0},
        {'b', 2, 0},
        {'b', 4, 0},
        {'b', 8, 0},
        {'e', 3, 3000},
        {'e', 6, 6000},
        {'e', 5, 5000},
        {'e', 7, 7000}},
       {"Track 5 5000", "Track 7 7000", "Track 3 3000", "Track 6 6000", "Track 1 -1", "Track 2 -1",
        "Track 4 -1", "Track 8 -1"}},
      {"an id given again: its later lines are the new listen's",
       {{'b', 1, 0}, {'b', 2, 0}, {'b', 1, 0}, {'e', 1, 4000}},
       {"Track 1 -1", "Track 2 -1", "Track 1 4000"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(c.lines), c.plays);
  }
}

// A log of listens that tell each other apart by every field, with the
// lines a reading must pass over: damaged ones, an empty one, one longer than
// any line a writer gives. `in_order`: the begins stand in UTC order.
std::string MixedLog(bool over_long, bool cut_short, bool in_order) {
  std::string log, line;
  EncodeListenHeader(&log);
  const auto add = [&](ListenEventKind kind, int64_t id, int64_t played_ms, int64_t minute = -1) {
    ListenEvent event;
    event.kind = kind;
    event.id = kNoon + id * 60000;
    event.time = {kNoon + (minute < 0 ? id : minute) * 60000 + played_ms,
                  static_cast<int32_t>(id % 3) * 60};
    event.played_ms = played_ms;
    if (kind == ListenEventKind::Begin) {
      event.player_key = "mpv";
      event.player = "mpv " + std::to_string(id);
      event.artist = id % 4 == 0 ? "" : "Artist " + std::to_string(id);
      event.title = "Title \xC3\xA9 " + std::to_string(id);
      event.album = id % 2 == 0 ? "Album" : "";
      event.length_ms = id * 1000;
      if (id % 5 == 0) event.stored = "Stored " + std::to_string(id);
    }
    EncodeListenEvent(event, &line);
    log += line;
  };
  using K = ListenEventKind;
  for (int64_t id :
       in_order ? std::vector<int64_t>{1, 3, 5, 6, 7} : std::vector<int64_t>{5, 7, 3, 6, 1}) {
    add(K::Begin, id, 0);
  }
  add(K::Pause, 3, 3000);
  log += "\n";
  add(K::Begin, 12, 0);
  line = log.substr(log.rfind('\n', log.size() - 2) + 1);
  line[in_order ? line.size() / 2 : 20] ^= 1;  // a damaged copy of the last line
  log += line;
  add(K::End, 7, 7000);
  add(K::Resume, 3, 3000);
  if (over_long) log += std::string(kLongestListenLine + 100, 'x') + "\n";
  for (int64_t id = 20; id < 30; ++id) add(K::Begin, id, 0);
  add(K::End, 5, 5500);                     // long after its begin
  add(K::Begin, 1, 0, in_order ? 40 : -1);  // an id given again
  add(K::End, 1, 1000);
  add(K::End, 3, 3300);
  add(K::Stop, 99, 100);  // of no listen
  add(K::End, 28, 28000);
  if (cut_short) log += line.substr(0, 40);
  return log;
}

// Every play as text, with what the reading said.
std::string Dump(const StoredPlays& plays, const ListenLogRead& read) {
  std::string text = "status " + std::to_string(static_cast<int>(read.status)) + " damaged " +
                     std::to_string(read.damaged) + "\n";
  for (size_t i = 0; i < plays.size(); ++i) {
    const ListenPlay play = plays[i];
    text += std::to_string(play.utc_time) + " " + std::to_string(play.local_time) + " " +
            play.stored_title + "|" + (play.text_known ? "t" : "-") + "|" + play.artist + "|" +
            play.title + "|" + play.album + "|" + std::to_string(play.length_ms) + "|" +
            std::to_string(play.played_ms) + "|" + play.player + "\n";
  }
  return text;
}

// The plays a source gives, in its order, with their seconds to the next.
std::string Given(PlaySource& source) {
  std::string text;
  HistoryPlay play;
  while (source.Next(&play)) {
    StoredPlays one;
    one.Add(play.play);
    const std::string line = Dump(one, {});
    text += line.substr(line.find('\n') + 1, line.size() - line.find('\n') - 2) + " next " +
            std::to_string(play.seconds_to_next) + "\n";
  }
  return text;
}

// The dump of the plays of the log `name` as they stream out, in ranges at
// `starts`, with the outcome at the end; "" where the log does not stream.
std::string Streamed(FileSystem& files, const std::string& name, const CodePageEncoder& encoder,
                     const std::vector<int64_t>& starts, size_t window) {
  ListenPlayStream stream(files, ShortText(name), encoder);
  if (!stream.Start(starts, 2, window)) return "";
  const std::string given = Given(stream);
  return Dump(StoredPlays(), stream.read()) + given;
}

class ListenPlaysRangeTest : public TempFolderTest {};

// A log read in ranges side by side gives what one reader gives, wherever the
// ranges meet: in a line, at its LF, inside a line longer than any, in a line
// cut short at the end. A log in order streams range by range and gives the
// same plays, in the same order, with the same seconds to the next, damaged
// lines and outcome; a log out of order or with a line not in the writer's
// form does not stream (and is read whole).
TEST_F(ListenPlaysRangeTest, RangesReadAsOneReader) {
  struct Case {
    const char* name;
    bool over_long;
    bool cut_short;
    bool in_order;
    const char* inserted;  // a line put after the header
    bool streams;
    const char* first_lines;  // of the one reader's dump
  };
  const Case kCases[] = {
      {"whole lines", false, false, false, nullptr, false, "status 0 damaged 1\n"},
      {"a line cut short at the end", false, true, false, nullptr, false, "status -3 damaged 1\n"},
      {"a line longer than any", true, true, false, nullptr, false, "status -3 damaged 2\n"},
      {"in order, whole lines", false, false, true, nullptr, true, "status 0 damaged 1\n"},
      {"in order, a line longer than any, one cut short", true, true, true, nullptr, true,
       "status -3 damaged 2\n"},
      {"in order, a line not in the writer's form", false, false, true,
       "{\"note\":\"no listen\",\"crc\":\"00000000\"}", false, "status 0 damaged 2\n"},
      {"in order, a line cut short and ended", false, false, true, "{\"event\":\"begin\",\"id\":17",
       true, "status 0 damaged 2\n"},
  };
  CodePageEncoder encoder;
  ASSERT_TRUE(encoder.Load(kUtf8CodePage));
  FileSystem& files = PlatformFileSystem();
  const std::string name = File("listen.log");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string log = MixedLog(c.over_long, c.cut_short, c.in_order);
    if (c.inserted) log.insert(log.find('\n') + 1, c.inserted + std::string("\n"));
    {
      std::FILE* file = std::fopen(name.c_str(), "wb");
      ASSERT_NE(file, nullptr);
      ASSERT_EQ(std::fwrite(log.data(), 1, log.size(), file), log.size());
      ASSERT_EQ(std::fclose(file), 0);
    }
    StoredPlays whole;
    const ListenLogRead whole_read =
        ReadListenPlays(files, ShortText(name), encoder, {0}, 1, &whole);
    const std::string expected = Dump(whole, whole_read);
    ASSERT_EQ(expected.substr(0, expected.find('\n') + 1), c.first_lines);
    ASSERT_EQ(whole.size(), 17u);
    size_t far = 0;  // the listen whose end comes long after its begin
    while (far < whole.size() && whole[far].title != "Title \xC3\xA9 5") ++far;
    ASSERT_LT(far, whole.size());
    EXPECT_EQ(whole[far].played_ms, 5500);  // found from far
    ListenPlaySource whole_source(whole);
    const std::string streamed = Dump(StoredPlays(), whole_read) + Given(whole_source);
    const bool streams = c.streams;
    // Every split of the first log; of the others, the bytes around each LF
    // and every so many others.
    const int64_t size = static_cast<int64_t>(log.size());
    std::vector<int64_t> splits;
    for (int64_t at = 1; at < size; ++at) {
      const bool near_lf = log.find('\n', static_cast<size_t>(std::max<int64_t>(0, at - 2))) <=
                           static_cast<size_t>(at + 1);
      if (&c == kCases || near_lf || at % 97 == 0) splits.push_back(at);
    }
    for (int64_t split : splits) {
      for (const std::vector<int64_t>& starts :
           {std::vector<int64_t>{0, split}, std::vector<int64_t>{0, split / 2, split}}) {
        if (starts.size() == 3 && (split % 7 != 0 || starts[1] == 0)) continue;
        StoredPlays plays;
        const ListenLogRead read =
            ReadListenPlays(files, ShortText(name), encoder, starts, 2, &plays);
        ASSERT_EQ(Dump(plays, read), expected) << "ranges at " << starts[1] << " " << starts.back();
        ASSERT_EQ(Streamed(files, name, encoder, starts, 8), streams ? streamed : "")
            << "ranges at " << starts[1] << " " << starts.back();
      }
      // Many small ranges, one every `split` bytes: read ahead as far as
      // the later lines reach, or in a window too small for them, where the
      // log is read whole.
      if (split < 64 || split % 5 != 0) continue;
      std::vector<int64_t> starts;
      for (int64_t at = 0; at < size; at += split) starts.push_back(at);
      const std::string many = Streamed(files, name, encoder, starts, starts.size());
      ASSERT_EQ(many, streams ? streamed : "") << "ranges of " << split;
      const std::string narrow = Streamed(files, name, encoder, starts, 2);
      if (!narrow.empty()) {
        ASSERT_EQ(narrow, streamed) << "ranges of " << split << ", window 2";
      }
    }
  }
}

TEST(ListenPlaysTest, RangesAreEvenAndOneForASmallLog) {
  constexpr int64_t kMiB = int64_t{1} << 20;
  struct Case {
    int64_t size;
    std::vector<int64_t> starts;
  };
  const Case kCases[] = {
      {0, {0}},
      {8 * kMiB - 1, {0}},
      {8 * kMiB, {0, 4 * kMiB}},
      {14 * kMiB, {0, 14 * kMiB / 3, 2 * (14 * kMiB / 3)}},  // the last range takes the rest
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.size);
    EXPECT_EQ(ListenLogRanges(c.size), c.starts);
  }
  // A large log: ranges of 4 MiB.
  EXPECT_EQ(ListenLogRanges(800 * kMiB).size(), 200u);
  EXPECT_EQ(ListenLogRanges(800 * kMiB)[199], 199 * 4 * kMiB);
  EXPECT_EQ(ListenLogThreads(15), 15);
  EXPECT_EQ(ListenLogThreads(40), 16);
  EXPECT_EQ(ListenLogThreads(0), 1);
}

}  // namespace

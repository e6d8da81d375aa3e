#include "export/listen_plays.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/listen_line.h"
#include "export/title_text.h"
#include "tests/support/memory_file_system.h"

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
  ListenLogReader reader(files);
  reader.Open("listen.log");
  CodePageEncoder encoder;
  EXPECT_TRUE(encoder.Load(kUtf8CodePage));
  std::vector<ListenPlay> plays;
  ReadListenPlays(reader, encoder, &plays);
  EXPECT_EQ(reader.status(), StreamStatus::Ok);
  std::vector<std::string> read;
  for (const ListenPlay& play : plays) {
    read.push_back(play.title + " " + std::to_string(play.played_ms));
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

}  // namespace

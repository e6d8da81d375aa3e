#include "recorder/listen_recording.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/recorder/recorder_fakes.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/listen_events.h"
#include "tests/support/memory_file_system.h"

namespace {

constexpr char kHeader[] = "{\"format\":\"plog listen log\",\"version\":1,\"crc\":\"a593e634\"}\n";
constexpr int64_t kStart = 1798250400000;  // 2026-12-26 02:00 UTC

PlayerNow Playing(const char* title) {
  PlayerNow player;
  player.key = "org.mpris.MediaPlayer2.mpv";
  player.name = "mpv";
  player.source = "mpris";
  player.playback = Playback::Playing;
  player.artist = "Artist";
  player.title = title;
  player.length_ms = 180000;
  return player;
}

class ListenRecordingTest : public ::testing::Test {
 protected:
  ListenRecordingTest() : clock_(DateTimeParts(), {kStart, 0}), report_(lines_) {
    clock_.set_utc_step_ms(1000);
  }

  MemoryFileSystem files_;
  FixedClock clock_;
  KeptLines lines_;
  ConditionReport report_;
};

// A last line cut short is cut off before anything is appended, and the
// listen the log's end leaves open goes on.
TEST_F(ListenRecordingTest, TheStartMendsTheLogAndResumesItsOpenListen) {
  ListenRecording first("listen.log", files_, clock_);
  first.Start();
  first.Step({Playing("One")}, nullptr);
  first.Stop();
  const std::string whole = *files_.Contents("listen.log");
  files_.SetContents("listen.log", whole + "{\"event\":\"pa");

  ListenRecording next("listen.log", files_, clock_);
  next.Start();
  EXPECT_EQ(files_.Contents("listen.log"), whole);
  next.Step({Playing("One")}, nullptr);
  next.Stop();
  const std::vector<ListenEvent> events = ReadListens(files_, "listen.log");
  EXPECT_EQ(Kinds(events), "begin stop resume stop");
  for (const ListenEvent& event : events) EXPECT_EQ(event.id, kStart + 1000);
  EXPECT_EQ(files_.Contents("listen.log")->rfind(kHeader, 0), 0u);
}

// A line that cannot be appended is lost, and told once; the next one that
// can is appended, and that is told too. The play-log record goes with the
// Begin of the same play.
TEST_F(ListenRecordingTest, ALostLineIsToldOnceAndSoIsTheLogsReturn) {
  ListenRecording recording("listen.log", files_, clock_, &report_);
  recording.Start();
  files_.FailNth(FileOp::Write, 2, 28);  // the Begin, after the header
  recording.Step({Playing("One")}, nullptr);
  PlayerNow two = Playing("Two");
  const RecordWritten record{two.key, "Artist - Two"};
  recording.Step({two}, &record);
  const std::vector<ListenEvent> events = ReadListens(files_, "listen.log");
  ASSERT_EQ(Kinds(events), "end begin");
  EXPECT_EQ(events[1].title, "Two");
  EXPECT_EQ(events[1].stored, "Artist - Two");
  EXPECT_EQ(lines_.lines,
            (std::vector<std::string>{"plogd: cannot append to the listen log listen.log [28]",
                                      "plogd: the listen log listen.log is appended to again"}));
}

}  // namespace

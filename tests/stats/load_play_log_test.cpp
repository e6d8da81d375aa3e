#include "stats/load_play_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fixed_clock.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/play_log_bytes.h"

namespace {

PackedDateTime Stamp(int32_t year, int32_t month, int32_t day) {
  return PackDateTime(DateTimeParts{year, month, day, 21, 15, 30});
}

const DateTimeParts kToday = {2024, 3, 1, 12, 0, 0};  // the day after a leap day

class LoadPlayLogTest : public ::testing::Test {
 protected:
  // Loads `bytes` as the log; the titles counted, with their hits, in position order.
  std::string Load(const std::string& bytes, int32_t days) { return Load(bytes, days, table_); }
  std::string Load(const std::string& bytes, int32_t days, ThemeTable& table) {
    files_.SetContents("play.log", bytes);
    RecordWalk walk(files_);
    walk.Open("play.log");
    EXPECT_EQ(walk.status(), StreamStatus::Ok);
    outcome_ = LoadPlayLog(walk, table, days, clock_);
    EXPECT_EQ(files_.OpenHandles(), 0u) << "the log is closed";
    std::string counted;
    for (int32_t i = 0; i < table.count(); ++i) {
      counted +=
          std::string(table.At(i)->title()) + "*" + std::to_string(table.At(i)->hits()) + " ";
    }
    return counted;
  }

  MemoryFileSystem files_;
  FixedClock clock_{kToday};
  ThemeTable table_;
  LoadOutcome outcome_ = LoadOutcome::ReadRefused;
};

TEST_F(LoadPlayLogTest, KeepsThePlaysOfTheDayWindow) {
  struct Case {
    int32_t days;
    PackedDateTime stamp;
    bool counted;
  };
  const Case kCases[] = {
      {0, Stamp(2024, 3, 1), true},     // today
      {0, Stamp(2024, 2, 29), false},   // yesterday
      {1, Stamp(2024, 2, 29), true},    // today minus days
      {1, Stamp(2024, 2, 28), false},   // a day earlier
      {3, Stamp(2024, 2, 27), true},    //
      {3, Stamp(2024, 2, 26), false},   //
      {366, Stamp(2023, 3, 1), true},   // across the leap day
      {365, Stamp(2023, 3, 1), false},  //
      {0, Stamp(2024, 3, 2), true},     // after today: no upper end
      {5, Stamp(2107, 12, 31), true},   //
      {2147483647, 0, true},            // every play, even four zero bytes
      {2147483647, Stamp(1980, 1, 1), true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "days " << c.days << ", stamp " << std::hex << c.stamp);
    ThemeTable fresh;
    files_.SetContents("play.log", RecordBytes(c.stamp, "title"));
    RecordWalk walk(files_);
    walk.Open("play.log");
    EXPECT_EQ(LoadPlayLog(walk, fresh, c.days, clock_), LoadOutcome::Complete);
    EXPECT_EQ(fresh.count(), c.counted ? 1 : 0);
  }
}

TEST_F(LoadPlayLogTest, HandsOnTheStampAsReadAndTakesTodayOnce) {
  PackedDateTime stamp = Stamp(2024, 3, 1) | 0x1F;  // an odd second field, as read
  EXPECT_EQ(Load(RecordBytes(Stamp(2024, 2, 29), "a") + RecordBytes(stamp, "a"), 7), "a*2 ");
  EXPECT_EQ(table_.At(0)->time(), stamp);
  EXPECT_EQ(clock_.readings(), 1);
  EXPECT_EQ(outcome_, LoadOutcome::Complete);
}

// A title of length 0, or of zero bytes only (the fill that completes a record
// cut short in a log that may not be shortened), is no play; a title with a
// zero byte among others, or the start of one before the fill, still is.
TEST_F(LoadPlayLogTest, PassesOverRecordsThatNameNoPlay) {
  struct Case {
    const char* name;
    std::string title;
    bool counted;
  };
  const Case kCases[] = {
      {"length 0", "", false},
      {"one zero byte", std::string(1, '\0'), false},
      {"255 zero bytes", std::string(255, '\0'), false},
      {"a zero byte inside", std::string("N\0u", 3), true},
      {"cut inside its title", std::string("Ti\0\0\0", 5), true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ThemeTable fresh;
    std::string log = RecordBytes(Stamp(2024, 3, 1), "a") +
                      RecordBytes(Stamp(2024, 3, 1), c.title) + RecordBytes(Stamp(2024, 3, 1), "b");
    EXPECT_EQ(Load(log, 0, fresh), c.counted ? "b*1 " + c.title + "*1 a*1 " : "b*1 a*1 ");
    EXPECT_EQ(outcome_, LoadOutcome::Complete);
  }
}

TEST_F(LoadPlayLogTest, EmptyLogCountsNothing) {
  EXPECT_EQ(Load("", 10), "");
  EXPECT_EQ(outcome_, LoadOutcome::Complete);
}

// A log cut at every length inside its last record: the complete records count,
// the cut one does not (also when only its title is cut), and the load is whole.
TEST_F(LoadPlayLogTest, RecordCutShortEndsTheLoadUncounted) {
  std::string complete = RecordBytes(Stamp(2024, 3, 1), "first");
  std::string last = RecordBytes(Stamp(2024, 3, 1), "last");
  for (size_t cut = 0; cut < last.size(); ++cut) {
    SCOPED_TRACE("cut after " + std::to_string(cut) + " bytes");
    ThemeTable fresh;
    files_.SetContents("play.log", complete + last.substr(0, cut));
    RecordWalk walk(files_);
    walk.Open("play.log");
    EXPECT_EQ(LoadPlayLog(walk, fresh, 0, clock_), LoadOutcome::Complete);
    ASSERT_EQ(fresh.count(), 1);
    EXPECT_EQ(fresh.At(0)->title(), "first");
  }
}

// Records of 5 + 200 bytes, each title its own: more than the reader's buffer holds.
std::string NumberedTitle(int i) { return std::string(197, 'x') + std::to_string(100 + i); }
std::string NumberedLog(int records) {
  std::string log;
  for (int i = 0; i < records; ++i) log += RecordBytes(Stamp(2024, 3, 1), NumberedTitle(i));
  return log;
}

TEST_F(LoadPlayLogTest, RefusedReadStopsTheLoadAndIsTold) {
  files_.FailNth(FileOp::Read, 2);  // the refill for the record across the buffer's end
  Load(NumberedLog(400), 0);
  const int whole = PlayLogReader::kBufferSize / 205;
  EXPECT_EQ(outcome_, LoadOutcome::ReadRefused);
  EXPECT_EQ(table_.count(), whole);
  for (int32_t i = 0; i < table_.count(); ++i) {
    EXPECT_NE(table_.At(i)->title(), NumberedTitle(whole)) << "the record cut by the refusal";
  }
}

// Whichever read gives fewer bytes than asked, every record is still read
// whole, also one that spans two reads.
TEST_F(LoadPlayLogTest, ReadsCutShortStillLoadEveryRecord) {
  const int kRecords = 700;  // about two buffers and a part
  for (int n = 1; n <= 4; ++n) {
    for (size_t bytes : {1, 4, 5, 6, 204, 205, 206, 1000, 65535}) {
      SCOPED_TRACE(testing::Message() << "read " << n << " cut to " << bytes << " bytes");
      MemoryFileSystem files;
      files.SetContents("play.log", NumberedLog(kRecords));
      files.CutNthRead(n, bytes);
      RecordWalk walk(files);
      walk.Open("play.log");
      ThemeTable fresh;
      EXPECT_EQ(LoadPlayLog(walk, fresh, 0, clock_), LoadOutcome::Complete);
      ASSERT_EQ(fresh.count(), kRecords);
      for (int32_t i = 0; i < fresh.count(); ++i) ASSERT_EQ(fresh.At(i)->hits(), 1);
    }
  }
}

TEST_F(LoadPlayLogTest, RefusedSizeQueryIsARefusedRead) {
  files_.FailNth(FileOp::Seek, 1);
  EXPECT_EQ(Load(RecordBytes(Stamp(2024, 3, 1), "a"), 0), "");
  EXPECT_EQ(outcome_, LoadOutcome::ReadRefused);
}

}  // namespace

#include "common/record_walk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/memory_file_system.h"
#include "tests/support/play_log_bytes.h"

namespace {

const char kLog[] = "play.log";

// What a walk met: "offset:stamp:title" for each record, then how it ended.
struct Walked {
  std::vector<std::string> records;
  int32_t end = -1;
  StreamStatus status = StreamStatus::Ok;
};

Walked Walk(MemoryFileSystem& files, int32_t start = 0) {
  RecordWalk walk(files);
  walk.Open(kLog, start);
  Walked walked;
  PlayRecord record;
  while (walk.Next(&record)) {
    walked.records.push_back(std::to_string(record.offset) + ":" + std::to_string(record.stamp) +
                             ":" + std::string(record.title));
  }
  EXPECT_FALSE(walk.Next(&record)) << "an ended walk stays ended";
  walked.end = walk.end();
  walked.status = walk.status();
  return walked;
}

using Records = std::vector<std::string>;

TEST(RecordWalkTest, YieldsEachWholeRecordWithItsOffset) {
  MemoryFileSystem files;
  files.SetContents(kLog, RecordBytes(7, "abc") + RecordBytes(8, "") + RecordBytes(9, "de"));
  Walked walked = Walk(files);
  EXPECT_EQ(walked.records, (Records{"0:7:abc", "8:8:", "13:9:de"}));
  EXPECT_EQ(walked.end, 20);
  EXPECT_EQ(walked.status, StreamStatus::Ok);
}

TEST(RecordWalkTest, AnEmptyLogEndsAtZero) {
  MemoryFileSystem files;
  files.SetContents(kLog, "");
  Walked walked = Walk(files);
  EXPECT_TRUE(walked.records.empty());
  EXPECT_EQ(walked.end, 0);
  EXPECT_EQ(walked.status, StreamStatus::Ok);
}

TEST(RecordWalkTest, StartsAtTheEndOfAKnownRecord) {
  MemoryFileSystem files;
  files.SetContents(kLog, RecordBytes(7, "abc") + RecordBytes(9, "de") + "\x01\x02");
  Walked walked = Walk(files, 8);
  EXPECT_EQ(walked.records, (Records{"8:9:de"}));
  EXPECT_EQ(walked.end, 15);
  EXPECT_EQ(walked.status, StreamStatus::ReadShort);
}

// Cut at every length inside the last record, a 255-byte title: the walk ends
// quietly at the end of the record before it.
TEST(RecordWalkTest, ARecordCutShortEndsTheWalkAtTheLastWholeRecord) {
  const std::string first = RecordBytes(1, "first");
  const std::string last = RecordBytes(2, std::string(255, '\xFE'));
  for (size_t kept = 1; kept < last.size(); ++kept) {
    SCOPED_TRACE(kept);
    MemoryFileSystem files;
    files.SetContents(kLog, first + last.substr(0, kept));
    Walked walked = Walk(files);
    EXPECT_EQ(walked.records, (Records{"0:1:first"}));
    EXPECT_EQ(walked.end, 10);
    EXPECT_EQ(walked.status, StreamStatus::ReadShort);
  }
}

TEST(RecordWalkTest, ARefusedReadEndsTheWalkAndStays) {
  std::string log;
  for (int i = 0; i < 400; ++i) log += RecordBytes(i, std::string(200, 'a' + i % 26));
  MemoryFileSystem files;
  files.SetContents(kLog, log);
  files.FailNth(FileOp::Read, 2);  // the refill for the record across the buffer's end
  Walked walked = Walk(files);
  const int whole = PlayLogReader::kBufferSize / 205;
  EXPECT_EQ(walked.records.size(), static_cast<size_t>(whole));
  EXPECT_EQ(walked.end, whole * 205);
  EXPECT_EQ(walked.status, StreamStatus::AccessFailed);
}

// The recorder cuts a record cut short off and appends a whole one in its
// place: a walk that had read the cut bytes ahead reads the new record.
TEST(RecordWalkTest, ACutRecordReplacedWhileWalkingIsReadAfresh) {
  MemoryFileSystem files;
  const std::string first = RecordBytes(1, "first");
  files.SetContents(kLog, first + RecordBytes(2, "cut").substr(0, 7));
  RecordWalk walk(files);
  walk.Open(kLog);
  PlayRecord record;
  ASSERT_TRUE(walk.Next(&record));
  files.SetContents(kLog, first + RecordBytes(3, "whole"));
  ASSERT_TRUE(walk.Next(&record));
  EXPECT_EQ(record.offset, 10);
  EXPECT_EQ(record.stamp, 3u);
  EXPECT_EQ(record.title, "whole");
  EXPECT_FALSE(walk.Next(&record));
  EXPECT_EQ(walk.status(), StreamStatus::Ok);
  EXPECT_EQ(walk.end(), 20);
}

TEST(RecordWalkTest, AMissingLogWalksNothing) {
  MemoryFileSystem files;
  Walked walked = Walk(files);
  EXPECT_TRUE(walked.records.empty());
  EXPECT_EQ(walked.end, 0);
  EXPECT_EQ(walked.status, StreamStatus::OpenFailed);
  RecordWalk never_opened(files);
  PlayRecord record;
  EXPECT_FALSE(never_opened.Next(&record));
  EXPECT_EQ(never_opened.status(), StreamStatus::OpenFailed);
}

// A walk closed on the way keeps where it stood and walks no further.
TEST(RecordWalkTest, AClosedWalkKeepsItsEndAndStatus) {
  MemoryFileSystem files;
  files.SetContents(kLog, RecordBytes(7, "abc") + RecordBytes(9, "de"));
  RecordWalk walk(files);
  walk.Open(kLog);
  PlayRecord record;
  ASSERT_TRUE(walk.Next(&record));
  walk.Close();
  EXPECT_EQ(files.OpenHandles(), 0u);
  EXPECT_FALSE(walk.Next(&record));
  EXPECT_EQ(walk.end(), 8);
  EXPECT_EQ(walk.status(), StreamStatus::Ok);
}

}  // namespace

/*
 * Checks that appending a play adds one whole record or leaves the log's bytes as they were,
 * against an in-memory file system that can refuse or shorten chosen calls. Each test prepares a
 * log or leaves it missing, arranges a failure where it needs one, appends, and looks at the
 * outcome; most also check that no handle stays open.
 */
#include "common/append_play_record.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/memory_file_system.h"

namespace {

const char kLog[] = "play.log";
// A whole record of 7 bytes: four for the stamp, the length 2, and the title "xy".
const std::string kEarlier = "\x01\x02\x03\x04\x02xy";
// A play on 10 April 2000 at 14:30:20 of the title "abc".
const PackedDateTime kStamp = 0x288A73CA;
// The stamp with its low byte first, then the length 3, then the title: 8 bytes. The literal is
// split because "\x03abc" would be read as one long hex escape.
const std::string kRecord =
    "\xCA\x73\x8A\x28\x03"
    "abc";

TEST(AppendPlayRecordTest, CreatesAMissingLogWithOneRecord) {
  MemoryFileSystem files;
  AppendPlayRecord(files, kLog, kStamp, "abc");
  EXPECT_EQ(files.Contents(kLog), kRecord);
  EXPECT_EQ(files.WriteSizes(), std::vector<size_t>{8}) << "the record goes out in one write";
  EXPECT_EQ(files.OpenHandles(), 0u);
}

TEST(AppendPlayRecordTest, AppendsAfterEveryEarlierByte) {
  MemoryFileSystem files;
  files.SetContents(kLog, kEarlier);
  AppendPlayRecord(files, kLog, kStamp, "abc");
  // The largest stamp and the longest title, whose length 255 just fits the one length byte; this
  // record takes 260 bytes.
  AppendPlayRecord(files, kLog, 0xFFFFFFFF, std::string(255, '\xE0'));
  EXPECT_EQ(files.Contents(kLog),
            kEarlier + kRecord + "\xFF\xFF\xFF\xFF\xFF" + std::string(255, '\xE0'));
}

TEST(AppendPlayRecordTest, LeavesAWriteProtectedLogUnchanged) {
  MemoryFileSystem files;
  files.SetContents(kLog, kEarlier);
  files.SetReadOnly(kLog);
  AppendPlayRecord(files, kLog, kStamp, "abc");
  EXPECT_EQ(files.Contents(kLog), kEarlier);
  EXPECT_EQ(files.OpenHandles(), 0u);
}

// Whatever single call fails, the log ends unchanged or exactly one whole
// record longer, and the file is closed.
TEST(AppendPlayRecordTest, EveryFailureLeavesTheLogWholeOrOneRecordLonger) {
  // Runs 4 * 3 * 2 = 24 cases, each on a fresh file system. Where an append makes fewer than n
  // calls of the kind, nothing fails and the record is simply added, so the check below accepts
  // both outcomes.
  for (FileOp op : {FileOp::Open, FileOp::Seek, FileOp::Write, FileOp::CutBack}) {
    for (int n = 1; n <= 3; ++n) {
      for (bool log_exists : {false, true}) {
        SCOPED_TRACE(testing::Message() << "op " << static_cast<int>(op) << " call " << n
                                        << (log_exists ? " existing log" : " new log"));
        MemoryFileSystem files;
        if (log_exists) files.SetContents(kLog, kEarlier);
        files.FailNth(op, n);
        AppendPlayRecord(files, kLog, kStamp, "abc");
        std::string before = log_exists ? kEarlier : "";
        // A log that was never created counts as an empty one, which matches `before` for a
        // missing log.
        std::string after = files.Contents(kLog).value_or("");
        EXPECT_TRUE(after == before || after == before + kRecord) << testing::PrintToString(after);
        EXPECT_EQ(files.OpenHandles(), 0u);
      }
    }
  }
}

TEST(AppendPlayRecordTest, AWriteCutShortIsCutBack) {
  // Covers 0 to 7 of the 8 bytes, both for a write that merely comes up short and for one that
  // also reports an error; either way the earlier 7 bytes alone must remain.
  for (size_t taken = 0; taken < kRecord.size(); ++taken) {
    for (bool refused : {false, true}) {
      SCOPED_TRACE(testing::Message() << taken << " bytes taken" << (refused ? ", refused" : ""));
      MemoryFileSystem files;
      files.SetContents(kLog, kEarlier);
      files.CutNthWrite(1, taken);
      if (refused) files.FailNth(FileOp::Write, 1, /*error_code=*/112);  // disk full
      AppendPlayRecord(files, kLog, kStamp, "abc");
      EXPECT_EQ(files.Contents(kLog), kEarlier);
      EXPECT_EQ(files.OpenHandles(), 0u);
    }
  }
}

// A log that may not be shortened (append-only) keeps the part that went out:
// the rest follows, and the play is whole, not a title cut off by the fill of
// a later mend.
TEST(AppendPlayRecordTest, AWriteCutShortToALogThatMayNotBeShortenedIsCompleted) {
  // Starts at 1, since with no byte taken there is no part of a record in the log to complete.
  for (size_t taken = 1; taken < kRecord.size(); ++taken) {
    SCOPED_TRACE(testing::Message() << taken << " bytes taken");
    MemoryFileSystem files;
    files.SetContents(kLog, kEarlier);
    files.CutNthWrite(1, taken);
    files.FailNth(FileOp::CutBack, 1);
    LogMark mark = MarkPlayLog(files, kLog, static_cast<int64_t>(kEarlier.size()));
    EXPECT_TRUE(AppendPlayRecord(files, kLog, kStamp, "abc", &mark).ok);
    EXPECT_EQ(files.Contents(kLog), kEarlier + kRecord);
    // The caller's mark must move past the completed record, here from 7 to 15.
    EXPECT_EQ(mark.end, static_cast<int64_t>(kEarlier.size() + kRecord.size()));
    EXPECT_EQ(files.OpenHandles(), 0u);
  }
}

TEST(AppendPlayRecordTest, ANewLogThatCannotBeCreatedStaysAbsent) {
  MemoryFileSystem files;
  // The first open finds no log, so the failure is set on the one that would create it; the count
  // below shows that no third attempt follows.
  files.FailNth(FileOp::Open, 2);
  AppendPlayRecord(files, kLog, kStamp, "abc");
  EXPECT_FALSE(files.Exists(kLog));
  EXPECT_EQ(files.OpenCount(), 2) << "the second attempt creates the log";
}

}  // namespace

#include "common/mend_torn_record.h"

#include <gtest/gtest.h>

#include <string>

#include "common/append_play_record.h"
#include "common/play_log_reader.h"
#include "common/record_walk.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/play_log_bytes.h"

namespace {

const char kLog[] = "play.log";

// The titles of the whole records a walk from the start finds (a long one by
// its length), and how the walk ended.
std::string Titles(MemoryFileSystem& files) {
  PlayLogReader reader(files);
  reader.Open(kLog);
  RecordWalk walk(reader);
  PlayRecord record;
  std::string titles;
  while (walk.Next(&record)) {
    titles +=
        record.title.size() <= 5 ? std::string(record.title) : std::to_string(record.title.size());
    titles += " ";
  }
  return titles + (walk.status() == StreamStatus::Ok ? "(whole)" : "(not whole)");
}

// Every length of a record cut short, 1 to 259 bytes of a 260-byte record:
// mended at the recorder's start, at an append that finds the log longer
// than its last append left it, and, where the file system refuses to cut
// (an append-only file), completed with zero bytes instead.
TEST(MendTornRecordTest, EveryTornLengthIsMended) {
  const std::string whole = RecordBytes(1, "one") + RecordBytes(2, "two");
  const std::string torn = RecordBytes(3, std::string(255, 'x'));
  const std::string next = RecordBytes(4, "next");
  for (size_t kept = 1; kept < torn.size(); ++kept) {
    SCOPED_TRACE(testing::Message() << kept << " bytes of the record");
    const std::string log = whole + torn.substr(0, kept);
    {
      SCOPED_TRACE("at the start");
      MemoryFileSystem files;
      files.SetContents(kLog, log);
      int64_t end = -1;
      EXPECT_EQ(MendTornRecord(files, kLog, 0, &end), TailOutcome::Mended);
      EXPECT_EQ(end, static_cast<int64_t>(whole.size()));
      EXPECT_EQ(files.Contents(kLog), whole);
      EXPECT_EQ(files.OpenHandles(), 0u);
    }
    {
      SCOPED_TRACE("at an append");
      MemoryFileSystem files;
      files.SetContents(kLog, log);
      int64_t log_end = static_cast<int64_t>(whole.size());  // the last append ended there
      AppendPlayRecord(files, kLog, 4, "next", &log_end);
      EXPECT_EQ(files.Contents(kLog), whole + next);
      EXPECT_EQ(log_end, static_cast<int64_t>(whole.size() + next.size()));
      EXPECT_EQ(Titles(files), "one two next (whole)");
    }
    {
      SCOPED_TRACE("cut-back refused");
      MemoryFileSystem files;
      files.SetContents(kLog, log);
      files.FailNth(FileOp::CutBack, 1);
      int64_t log_end = -1;
      AppendPlayRecord(files, kLog, 4, "next", &log_end);
      std::string completed = kept < 5 ? log + std::string(5 - kept, '\0')
                                       : log + std::string(torn.size() - kept, '\0');
      EXPECT_EQ(files.Contents(kLog), completed + next);
      EXPECT_EQ(log_end, static_cast<int64_t>(completed.size() + next.size()));
      EXPECT_EQ(Titles(files), kept < 5 ? "one two  next (whole)" : "one two 255 next (whole)");
    }
  }
}

TEST(MendTornRecordTest, AWholeLogIsLeftAsItIs) {
  MemoryFileSystem files;
  const std::string log = RecordBytes(1, "one") + RecordBytes(2, "");
  files.SetContents(kLog, log);
  int64_t end = -1;
  EXPECT_EQ(MendTornRecord(files, kLog, 0, &end), TailOutcome::Whole);
  EXPECT_EQ(end, 13);
  EXPECT_EQ(files.Contents(kLog), log);
  EXPECT_EQ(files.CallCount(FileOp::Write) + files.CallCount(FileOp::CutBack), 0);
}

TEST(MendTornRecordTest, ALogThatCannotBeReadOrMendedIsLeftAsItIs) {
  const std::string log = RecordBytes(1, "one") + "\x01\x02";
  struct Case {
    const char* name;
    FileOp op;
    int n;
    TailOutcome outcome;
  };
  const Case kCases[] = {
      {"refused read", FileOp::Read, 1, TailOutcome::Unreadable},
      {"refused open for the cut", FileOp::Open, 2, TailOutcome::Unmended},
      {"refused cut and refused completion", FileOp::Write, 1, TailOutcome::Unmended},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem files;
    files.SetContents(kLog, log);
    files.FailNth(FileOp::CutBack, 1);
    files.FailNth(c.op, c.n);
    int64_t end = -1;
    EXPECT_EQ(MendTornRecord(files, kLog, 0, &end), c.outcome);
    EXPECT_EQ(files.Contents(kLog), log);
    EXPECT_EQ(files.OpenHandles(), 0u);
  }
}

// A record after one that stays cut short would be out of step: that append
// is dropped, and the next one mends the log first.
TEST(MendTornRecordTest, AnAppendAfterARecordThatCannotBeMendedWaitsForTheNext) {
  MemoryFileSystem files;
  files.SetContents(kLog, RecordBytes(1, "one") + "\x01\x02");
  files.FailNth(FileOp::CutBack, 1);
  files.FailNth(FileOp::Write, 1);
  int64_t log_end = -1;
  AppendPlayRecord(files, kLog, 2, "lost", &log_end);
  EXPECT_EQ(files.Contents(kLog), RecordBytes(1, "one") + "\x01\x02");
  EXPECT_EQ(log_end, 8);
  AppendPlayRecord(files, kLog, 3, "next", &log_end);
  EXPECT_EQ(files.Contents(kLog), RecordBytes(1, "one") + RecordBytes(3, "next"));
  EXPECT_EQ(log_end, 17);
}

// Only the bytes after the last whole record go, never more than a record
// cut short can hold: a log that another program replaced with a shorter one
// is walked from its start.
TEST(MendTornRecordTest, ALogShorterThanTheLastAppendLeftItIsWalkedFromTheStart) {
  MemoryFileSystem files;
  files.SetContents(kLog, RecordBytes(1, "one") + "\x01");
  int64_t log_end = 1000;
  AppendPlayRecord(files, kLog, 2, "two", &log_end);
  EXPECT_EQ(files.Contents(kLog), RecordBytes(1, "one") + RecordBytes(2, "two"));
  EXPECT_EQ(log_end, 16);
}

// Whether a walk from `from` finds the log to end with a whole record.
bool WalkFromEndsWhole(MemoryFileSystem& files, int32_t from) {
  PlayLogReader reader(files);
  reader.Open(kLog);
  RecordWalk walk(reader, from);
  PlayRecord record;
  while (walk.Next(&record)) {
  }
  return walk.status() == StreamStatus::Ok;
}

// A log replaced by another, longer one while the recorder ran (a backup
// restored, a sync tool) has no record boundary where the last append ended:
// a walk from there runs out of step. Every offset of a whole log, with the
// cut-back allowed and refused: not a byte of it goes, and the next record
// follows its last.
TEST(MendTornRecordTest, ALogReplacedByALongerWholeOneKeepsEveryRecord) {
  const std::string log = RecordBytes(0x288A73CA, "Daft Punk - One More Time") +
                          RecordBytes(0x288A7410, "Air - La femme d'argent") +
                          RecordBytes(0x288A7455, std::string(40, '\xE0')) +
                          RecordBytes(0x288A7490, "") +
                          RecordBytes(0x288A74A2, "Moby - Porcelain") +
                          RecordBytes(0x288A74F0, "Portishead - Roads");
  const std::string next = RecordBytes(0x288A7500, "next");
  int out_of_step = 0;
  for (int64_t stale = 1; stale < static_cast<int64_t>(log.size()); ++stale) {
    SCOPED_TRACE(testing::Message() << "the last append ended at " << stale);
    for (bool cut_refused : {false, true}) {
      SCOPED_TRACE(cut_refused ? "cut-back refused" : "cut-back allowed");
      MemoryFileSystem files;
      files.SetContents(kLog, log);
      if (!WalkFromEndsWhole(files, static_cast<int32_t>(stale))) ++out_of_step;
      if (cut_refused) files.FailNth(FileOp::CutBack, 1);
      int64_t log_end = stale;
      EXPECT_TRUE(AppendPlayRecord(files, kLog, 0x288A7500, "next", &log_end).ok);
      EXPECT_EQ(files.Contents(kLog), log + next);
      EXPECT_EQ(log_end, static_cast<int64_t>(log.size() + next.size()));
    }
  }
  EXPECT_GT(out_of_step, 0) << "the fixture puts some walks out of step";
}

// Such a log that ends inside a record loses only that record's bytes, as the
// walk from its start finds them.
TEST(MendTornRecordTest, AReplacedLogIsCutWhereItsOwnRecordIsCutShort) {
  const std::string whole = RecordBytes(1, "one") + RecordBytes(2, std::string(200, 'x')) +
                            RecordBytes(3, "three");
  const std::string log = whole + RecordBytes(4, "four").substr(0, 6);
  MemoryFileSystem files;
  files.SetContents(kLog, log);
  const int32_t stale = 20;  // inside the long title
  ASSERT_FALSE(WalkFromEndsWhole(files, stale)) << "out of step from there";
  int64_t end = -1;
  EXPECT_EQ(MendTornRecord(files, kLog, stale, &end), TailOutcome::Mended);
  EXPECT_EQ(end, static_cast<int64_t>(whole.size()));
  EXPECT_EQ(files.Contents(kLog), whole);
}

}  // namespace

#include "common/mend_torn_record.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/append_play_record.h"
#include "common/record_walk.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/play_log_bytes.h"

namespace {

const char kLog[] = "play.log";

// The titles of the whole records a walk from the start finds (a long one by
// its length), and how the walk ended.
std::string Titles(MemoryFileSystem& files) {
  RecordWalk walk(files);
  walk.Open(kLog);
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
      EXPECT_EQ(MendTornRecord(files, kLog, &end), TailOutcome::Mended);
      EXPECT_EQ(end, static_cast<int64_t>(whole.size()));
      EXPECT_EQ(files.Contents(kLog), whole);
      EXPECT_EQ(files.OpenHandles(), 0u);
    }
    {
      SCOPED_TRACE("at an append");
      MemoryFileSystem files;
      files.SetContents(kLog, log);
      files.SetContents(kLog, whole);
      LogMark mark = MarkPlayLog(files, kLog, static_cast<int64_t>(whole.size()));
      files.SetContents(kLog, log);
      AppendPlayRecord(files, kLog, 4, "next", &mark);
      EXPECT_EQ(files.Contents(kLog), whole + next);
      EXPECT_EQ(mark.end, static_cast<int64_t>(whole.size() + next.size()));
      EXPECT_EQ(Titles(files), "one two next (whole)");
    }
    {
      SCOPED_TRACE("cut-back refused");
      MemoryFileSystem files;
      files.SetContents(kLog, log);
      files.FailNth(FileOp::CutBack, 1);
      LogMark mark;
      AppendPlayRecord(files, kLog, 4, "next", &mark);
      std::string completed = kept < 5 ? log + std::string(5 - kept, '\0')
                                       : log + std::string(torn.size() - kept, '\0');
      EXPECT_EQ(files.Contents(kLog), completed + next);
      EXPECT_EQ(mark.end, static_cast<int64_t>(completed.size() + next.size()));
      EXPECT_EQ(Titles(files), kept < 5 ? "one two  next (whole)" : "one two 255 next (whole)");
    }
  }
}

TEST(MendTornRecordTest, AWholeLogIsLeftAsItIs) {
  MemoryFileSystem files;
  const std::string log = RecordBytes(1, "one") + RecordBytes(2, "");
  files.SetContents(kLog, log);
  int64_t end = -1;
  EXPECT_EQ(MendTornRecord(files, kLog, &end), TailOutcome::Whole);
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
    EXPECT_EQ(MendTornRecord(files, kLog, &end), c.outcome);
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
  LogMark mark;
  AppendPlayRecord(files, kLog, 2, "lost", &mark);
  EXPECT_EQ(files.Contents(kLog), RecordBytes(1, "one") + "\x01\x02");
  EXPECT_EQ(mark.end, -1);
  AppendPlayRecord(files, kLog, 3, "next", &mark);
  EXPECT_EQ(files.Contents(kLog), RecordBytes(1, "one") + RecordBytes(3, "next"));
  EXPECT_EQ(mark.end, 17);
}

// Only the bytes after the last whole record go, never more than a record
// cut short can hold: a log that another program replaced with a shorter one
// is walked from its start.
TEST(MendTornRecordTest, ALogShorterThanTheLastAppendLeftItIsWalkedFromTheStart) {
  MemoryFileSystem files;
  files.SetContents(kLog, RecordBytes(1, "one") + "\x01");
  LogMark mark;
  mark.end = 1000;
  AppendPlayRecord(files, kLog, 2, "two", &mark);
  EXPECT_EQ(files.Contents(kLog), RecordBytes(1, "one") + RecordBytes(2, "two"));
  EXPECT_EQ(mark.end, 16);
}

// The play log as a walk from `from` finds it, worked out here byte by byte:
// each whole record's offset and bytes, where the last one ends, and whether
// the walk ends at the log's end.
struct ModelWalk {
  std::vector<std::pair<size_t, std::string>> records;
  size_t end = 0;
  bool whole = true;
};
ModelWalk WalkModel(const std::string& log, size_t from = 0) {
  ModelWalk walk;
  walk.end = from;
  while (walk.end < log.size()) {
    size_t length = walk.end + 5 <= log.size() ? 5 + static_cast<uint8_t>(log[walk.end + 4]) : 0;
    if (length == 0 || walk.end + length > log.size()) {
      walk.whole = false;
      break;
    }
    walk.records.emplace_back(walk.end, log.substr(walk.end, length));
    walk.end += length;
  }
  return walk;
}

// The records as the play log reader walks them from the start, each with its
// offset, and whether the walk reached the log's end.
ModelWalk ReadBack(MemoryFileSystem& files) {
  RecordWalk walk(files);
  walk.Open(kLog);
  PlayRecord record;
  ModelWalk read;
  while (walk.Next(&record)) {
    read.records.emplace_back(record.offset, RecordBytes(record.stamp, std::string(record.title)));
  }
  read.whole = walk.status() == StreamStatus::Ok;
  read.end = static_cast<size_t>(walk.end());
  return read;
}

// What the log holds after the recorder's append of `next` to `log`, which is
// not the log its last append left: `log` walked from its start, a record cut
// short at its end cut off or, where the cut-back is refused, completed with
// zero bytes, then `next`.
std::string AfterAppend(const std::string& log, bool cut_refused, const std::string& next) {
  ModelWalk walk = WalkModel(log);
  if (walk.whole) return log + next;
  if (!cut_refused) return log.substr(0, walk.end) + next;
  size_t kept = log.size() - walk.end;
  size_t missing = kept < 5 ? 5 - kept : 5 + static_cast<uint8_t>(log[walk.end + 4]) - kept;
  return log + std::string(missing, '\0') + next;
}

// A log replaced while the recorder ran (a backup restored, a sync tool, a
// copy over it in place) keeps its name, may keep its size, and need have no
// record boundary where the recorder's last append ended. For every such end,
// shorter and longer than the new log and at its very size, with the cut-back
// allowed and refused: the new log is walked from its start, only a record
// that walk finds cut short is mended, and the next record is read in step.
TEST(MendTornRecordTest, ALogReplacedWhileTheRecorderRunsIsWalkedFromItsStart) {
  const std::string whole =
      RecordBytes(0x288A73CA, "Daft Punk - One More Time") +
      RecordBytes(0x288A7410, "Air - La femme d'argent") +
      RecordBytes(0x288A7455, std::string(40, '\xE0')) + RecordBytes(0x288A7490, "") +
      RecordBytes(0x288A74A2, "Moby - Porcelain") + RecordBytes(0x288A74F0, "Portishead - Roads");
  const std::string four = RecordBytes(0x288A74F8, "Four Tet - Angel Echoes");
  struct Case {
    const char* name;
    std::string log;
  };
  const Case kCases[] = {
      {"a whole log", whole},
      {"a backup cut inside a record's head", whole + four.substr(0, 3)},
      {"a backup cut after a record's length byte", whole + four.substr(0, 5)},
      {"a backup cut inside a title", whole + four.substr(0, 12)},
      {"a backup cut inside a long title", whole.substr(0, 80)},
  };
  const std::string next = RecordBytes(0x288A7500, "next");
  int lands_on_the_end = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const ModelWalk from_start = WalkModel(c.log);
    for (size_t stale = 1; stale <= c.log.size() + 8; ++stale) {
      SCOPED_TRACE(testing::Message() << "the last append ended at " << stale);
      // A walk from there ends at the new end, though from the start it does not.
      if (stale < c.log.size() && WalkModel(c.log, stale).whole && !from_start.whole) {
        ++lands_on_the_end;
      }
      for (bool cut_refused : {false, true}) {
        SCOPED_TRACE(cut_refused ? "cut-back refused" : "cut-back allowed");
        MemoryFileSystem files;
        files.SetContents(kLog, std::string(stale, '\x7F'));
        LogMark mark = MarkPlayLog(files, kLog, static_cast<int64_t>(stale));
        ASSERT_EQ(mark.end, static_cast<int64_t>(stale));
        files.SetContents(kLog, c.log);
        if (cut_refused) files.FailNth(FileOp::CutBack, 1);
        EXPECT_TRUE(AppendPlayRecord(files, kLog, 0x288A7500, "next", &mark).ok);
        const std::string after = AfterAppend(c.log, cut_refused, next);
        EXPECT_EQ(files.Contents(kLog), after);
        EXPECT_EQ(mark.end, static_cast<int64_t>(after.size()));
        ModelWalk read = ReadBack(files);
        EXPECT_TRUE(read.whole);
        ASSERT_FALSE(read.records.empty());
        EXPECT_EQ(read.records.back().second, next);
      }
    }
  }
  EXPECT_GT(lands_on_the_end, 0) << "the fixture lands some stale walks on the new end";
}

// The records of `walk` among those written.
size_t Kept(const ModelWalk& written, const ModelWalk& walk) {
  size_t kept = 0;
  for (const auto& record : written.records) {
    for (const auto& got : walk.records) kept += got == record ? 1 : 0;
  }
  return kept;
}

// One flipped bit of a length byte, in place (the log keeps its name and
// size): the plays from that record on are read out of step until the walk
// from the start happens on a record boundary again, and those are all that
// is lost. The recorder walks the changed log from its start, so every play
// it appends after the damage is read back, and a recorder started later has
// nothing to cut.
TEST(MendTornRecordTest, AFlippedLengthByteCostsOnlyThePlaysBeforeTheWalkIsBackInStep) {
  std::string log;
  for (int i = 0; i < 24; ++i) {
    log += RecordBytes(0x288A7000 + 16 * i, "Artist " + std::to_string(i) + " - " +
                                                std::string(static_cast<size_t>(i % 7) * 9, 't'));
  }
  const ModelWalk written = WalkModel(log);
  ASSERT_TRUE(written.whole);
  const std::pair<PackedDateTime, std::string> kNext[] = {
      {0x288A7800, "one"}, {0x288A7810, "two"}, {0x288A7820, "three"}};
  int back_in_step = 0;
  for (size_t damaged = 0; damaged < written.records.size(); ++damaged) {
    for (uint8_t bit : {0x01, 0x04, 0x20, 0x80}) {
      SCOPED_TRACE(testing::Message() << "record " << damaged << ", bit " << int(bit));
      MemoryFileSystem files;
      files.SetContents(kLog, log);
      LogMark mark = MarkPlayLog(files, kLog, static_cast<int64_t>(log.size()));
      std::string flipped = log;
      flipped[written.records[damaged].first + 4] ^= static_cast<char>(bit);
      files.SetContents(kLog, flipped);
      for (const auto& [stamp, title] : kNext) {
        EXPECT_TRUE(AppendPlayRecord(files, kLog, stamp, title, &mark).ok);
      }
      ModelWalk read = ReadBack(files);
      EXPECT_TRUE(read.whole);
      EXPECT_EQ(read.records, WalkModel(*files.Contents(kLog)).records);
      // No play is lost but those the damage itself puts out of step.
      size_t kept = Kept(written, read);
      EXPECT_EQ(kept, Kept(written, WalkModel(flipped)));
      EXPECT_GE(kept, damaged) << "every record before the damage is read";
      EXPECT_LT(kept, written.records.size()) << "the damaged record is not";
      if (kept > damaged) ++back_in_step;
      ASSERT_GE(read.records.size(), 3u);
      for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(read.records[read.records.size() - 3 + i].second,
                  RecordBytes(kNext[i].first, kNext[i].second));
      }
      int64_t end = -1;
      EXPECT_EQ(MendTornRecord(files, kLog, &end), TailOutcome::Whole);
    }
  }
  EXPECT_GT(back_in_step, 0) << "some walks come back in step";
}
}  // namespace

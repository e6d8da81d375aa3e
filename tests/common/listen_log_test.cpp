/*
 * Exercises a log of JSON lines, each with its own CRC and ended by an LF, through the functions
 * that check, mend, append to and read it. Every test works on an in-memory file system where a
 * chosen read, write or cut can be shortened or refused, so a torn line or a full disk is played
 * out at exact byte counts. Walk boils a whole read down to one short string, which lets a test
 * compare events, ending and damage together. A fault has to be set before the call it should hit.
 */
#include "common/listen_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/listen_line.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/play_log_bytes.h"

namespace {

const char kLog[] = "listen.log";

// Whole lines as the recorder writes them (the CRCs are Python's zlib.crc32).
const std::string kHeader = R"({"format":"plog listen log","version":1,"crc":"a593e634"})"
                            "\n";
const std::string kPause =
    R"({"event":"pause","id":1798257600123,"time":"2026-12-26T04:03:00.000Z","offset":"+01:00","played_ms":179877,"position_ms":180000,"crc":"59d00ed4"})"
    "\n";
const std::string kResume =
    R"({"event":"resume","id":1798257600123,"time":"2026-12-26T04:05:00.000Z","offset":"+01:00","played_ms":179877,"position_ms":180000,"crc":"4c349d85"})"
    "\n";
const std::string kEnd =
    R"({"event":"end","id":1798257600123,"time":"2026-12-26T04:05:00.000Z","offset":"+01:00","played_ms":320357,"crc":"57bfbb22"})"
    "\n";

// The events a reader finds, one letter each (p, r, e, ...), then how it
// ended and the damaged lines it skipped.
std::string Walk(MemoryFileSystem& files, int64_t from = 0, int64_t to = INT64_MAX) {
  // The reader lives only within this call, so a test that checks OpenHandles after Walk sees what
  // is left open once the reader is destroyed.
  ListenLogReader reader(files);
  reader.Open(kLog, from, to);
  ListenEvent event;
  // The numeric value of the event's kind picks its letter from "bpres": Pause is 1, Resume 2 and
  // End 3. Reordering the enum would change the walked strings although the reader still worked.
  std::string walked;
  while (reader.Next(&event)) walked += "bpres"[static_cast<int>(event.kind)];
  // The result of Open is not looked at, because a failed open also shows up here: Next then gives
  // no event and the status is neither Ok nor ReadShort, which reads as " (failed)".
  const StreamStatus status = reader.status();
  walked += status == StreamStatus::Ok          ? " (end)"
            : status == StreamStatus::ReadShort ? " (torn)"
                                                : " (failed)";
  // The count is left out when it is zero, so an expected string without "damaged" also asserts
  // that no line was skipped.
  if (reader.damaged() != 0) walked += " damaged " + std::to_string(reader.damaged());
  return walked;
}

TEST(ListenLogTest, CheckTakesOnlyAListenLog) {
  struct Case {
    const char* name;
    std::string bytes;
    ListenLogCheck check;
  };
  // The first line decides. A later version passes if its CRC holds, while a complete header with
  // one wrong CRC digit (e635 for e634) is refused. A torn event line does not matter here, since
  // mending deals with it. The 5000 spaces have no LF either, but they cannot be the start of a
  // header, so being unfinished does not excuse them.
  const Case kCases[] = {
      {"empty", "", ListenLogCheck::Usable},
      {"a header alone", kHeader, ListenLogCheck::Usable},
      {"a header and events", kHeader + kPause + kResume, ListenLogCheck::Usable},
      {"a header and a line cut short", kHeader + kPause.substr(0, 20), ListenLogCheck::Usable},
      {"a later version's header",
       R"({"format":"plog listen log","version":2,"writer":"plogd 3.0","crc":"d66b5f8f"})"
       "\n",
       ListenLogCheck::Usable},
      {"a damaged header", "{\"format\":\"plog listen log\",\"version\":1,\"crc\":\"a593e635\"}\n",
       ListenLogCheck::Refused},
      {"a header cut short, then more", kHeader.substr(0, 30) + "\n" + kPause,
       ListenLogCheck::Refused},
      {"events without a header", kPause + kResume, ListenLogCheck::Refused},
      {"a play log", RecordBytes(1, "Artist - Title"), ListenLogCheck::Refused},
      {"a text", "Now playing: Artist - Title\r\n", ListenLogCheck::Refused},
      {"a long line of JSON", "{\"format\":" + std::string(5000, ' '), ListenLogCheck::Refused},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem files;
    files.SetContents(kLog, c.bytes);
    EXPECT_EQ(CheckListenLog(files, kLog), c.check);
    // Checking must not change the log, whatever the answer: a refused file may belong to another
    // program.
    EXPECT_EQ(files.Contents(kLog), c.bytes);
    EXPECT_EQ(files.OpenHandles(), 0u);
  }
  // A header cut short at any length, with nothing after it, is the start
  // of a log whose first append was cut short.
  for (size_t kept = 1; kept < kHeader.size(); ++kept) {
    SCOPED_TRACE(testing::Message() << kept << " bytes of the header");
    MemoryFileSystem files;
    files.SetContents(kLog, kHeader.substr(0, kept));
    EXPECT_EQ(CheckListenLog(files, kLog), ListenLogCheck::Usable);
  }
}

TEST(ListenLogTest, CheckRefusesWhatIsNoFile) {
  MemoryFileSystem files;
  // A log that does not exist yet is usable, since the first append creates it, but the check
  // itself must not create it.
  EXPECT_EQ(CheckListenLog(files, kLog), ListenLogCheck::Usable);
  EXPECT_FALSE(files.Exists(kLog));
  files.AddFolder("folder");
  EXPECT_EQ(CheckListenLog(files, "folder"), ListenLogCheck::Refused);
  files.SetDeviceOrPipe("fifo");
  EXPECT_EQ(CheckListenLog(files, "fifo"), ListenLogCheck::Refused);
  files.SetContents(kLog, kHeader);
  // The contents are a good header, so the answer can only come from the failed read. Unreadable
  // is kept apart from Refused, which is a verdict on what the path holds.
  files.FailNth(FileOp::Read, 1);
  EXPECT_EQ(CheckListenLog(files, kLog), ListenLogCheck::Unreadable);
}

// Every length of a last line cut short: cut back to the line before, or
// where the file system refuses the cut (an append-only file), ended by an
// LF, so that it is one damaged line and the next append starts a line.
TEST(ListenLogTest, EveryTornLastLineIsMended) {
  const std::string whole = kHeader + kPause;
  // The last round keeps 146 of the 147 bytes, the full JSON without its LF. Where cutting works
  // even that line goes, since a line counts only once its LF is there.
  for (size_t kept = 1; kept < kResume.size(); ++kept) {
    SCOPED_TRACE(testing::Message() << kept << " bytes of the line");
    const std::string log = whole + kResume.substr(0, kept);
    {
      SCOPED_TRACE("cut back");
      MemoryFileSystem files;
      files.SetContents(kLog, log);
      EXPECT_EQ(Walk(files), "p (torn)");
      EXPECT_EQ(MendListenLog(files, kLog), TailOutcome::Mended);
      EXPECT_EQ(files.Contents(kLog), whole);
      EXPECT_EQ(files.OpenHandles(), 0u);
    }
    {
      SCOPED_TRACE("cut refused");
      MemoryFileSystem files;
      files.SetContents(kLog, log);
      // With the cut refused, the only change left is to add bytes at the end, so the torn part
      // stays in the log and is closed with an LF.
      files.FailNth(FileOp::CutBack, 1);
      EXPECT_EQ(MendListenLog(files, kLog), TailOutcome::Mended);
      EXPECT_EQ(files.Contents(kLog), log + "\n");
      ASSERT_TRUE(AppendListenLine(files, kLog, kEnd).ok);
      // A line that lacked only its LF is whole again.
      EXPECT_EQ(Walk(files), kept + 1 == kResume.size() ? "pre (end)" : "pe (end) damaged 1");
    }
  }
}

TEST(ListenLogTest, MendLeavesAWholeOrStrangeLogAsItIs) {
  struct Case {
    const char* name;
    std::string bytes;
    TailOutcome outcome;
  };
  // A tail without an LF that is longer than kLongestListenLine cannot be a listen line cut short,
  // so it is left alone and reported as Unmended. An empty log has no tail and counts as Whole.
  const Case kCases[] = {
      {"empty", "", TailOutcome::Whole},
      {"whole lines", kHeader + kPause, TailOutcome::Whole},
      {"a tail longer than any line", kHeader + std::string(kLongestListenLine + 1, 'x'),
       TailOutcome::Unmended},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem files;
    files.SetContents(kLog, c.bytes);
    EXPECT_EQ(MendListenLog(files, kLog), c.outcome);
    EXPECT_EQ(files.Contents(kLog), c.bytes);
    // Equal contents alone would not show a write that put the same bytes back, so the calls are
    // counted too.
    EXPECT_EQ(files.CallCount(FileOp::Write) + files.CallCount(FileOp::CutBack), 0);
  }
  MemoryFileSystem files;
  // A missing log is Unreadable to the mend, although CheckListenLog calls it Usable. Neither of
  // them creates it.
  EXPECT_EQ(MendListenLog(files, kLog), TailOutcome::Unreadable);
  EXPECT_FALSE(files.Exists(kLog));
}

TEST(ListenLogTest, AppendWritesTheHeaderFirstAndEachLineInOneWrite) {
  MemoryFileSystem files;
  ASSERT_TRUE(AppendListenLine(files, kLog, kPause).ok);
  EXPECT_EQ(files.Contents(kLog), kHeader + kPause);
  ASSERT_TRUE(AppendListenLine(files, kLog, kResume).ok);
  EXPECT_EQ(files.Contents(kLog), kHeader + kPause + kResume);
  // The sizes 58, 146 and 147 show that the header is a write of its own, made only by the first
  // append, and that no line is split over two writes.
  EXPECT_EQ(files.WriteSizes(),
            (std::vector<size_t>{kHeader.size(), kPause.size(), kResume.size()}));
  EXPECT_EQ(files.OpenHandles(), 0u);

  // An empty file too; a log may be written without being read.
  files.SetContents(kLog, "");
  ASSERT_TRUE(AppendListenLine(files, kLog, kEnd).ok);
  EXPECT_EQ(files.Contents(kLog), kHeader + kEnd);
  files.SetReadOnly(kLog);
  EXPECT_FALSE(AppendListenLine(files, kLog, kEnd).ok);
  EXPECT_EQ(files.Contents(kLog), kHeader + kEnd);
}

// A full disk at every byte of a line: the line is dropped and every line
// before it stays. Cut back, the log is as it was; where the cut is refused,
// the next append starts with an LF, so the part becomes one damaged line.
TEST(ListenLogTest, AFullDiskLosesNoEarlierLine) {
  const std::string before = kHeader + kPause;
  for (size_t taken = 1; taken < kResume.size(); ++taken) {
    SCOPED_TRACE(testing::Message() << taken << " bytes written");
    for (bool cut_refused : {false, true}) {
      SCOPED_TRACE(cut_refused ? "cut refused" : "cut back");
      MemoryFileSystem files;
      files.SetContents(kLog, before);
      // The two faults fall on the same write: it stores the first bytes and still reports
      // failure. The log already has its header, so that first write is the event line.
      files.CutNthWrite(1, taken);
      files.FailNth(FileOp::Write, 1, /*error_code=*/112);  // ERROR_DISK_FULL
      if (cut_refused) files.FailNth(FileOp::CutBack, 1);
      IoResult appended = AppendListenLine(files, kLog, kResume);
      EXPECT_FALSE(appended.ok);
      // The caller gets the error of the write itself, also when the cut back that follows it
      // fails.
      EXPECT_EQ(appended.error_code, 112u);
      EXPECT_EQ(files.Contents(kLog), cut_refused ? before + kResume.substr(0, taken) : before);
      ASSERT_TRUE(AppendListenLine(files, kLog, kEnd).ok);
      // When 146 of the 147 bytes got through and could not be cut, the LF put before the next
      // line completes the resume line. It is then read as an event although its append reported
      // failure.
      const char* walked = !cut_refused                  ? "pe (end)"
                           : taken + 1 == kResume.size() ? "pre (end)"
                                                         : "pe (end) damaged 1";
      EXPECT_EQ(Walk(files), walked);
      EXPECT_EQ(files.OpenHandles(), 0u);
    }
  }
}

// A header cut short and followed by lines would have the log refused at the
// next start: it is cut back, or where the cut is refused, completed.
TEST(ListenLogTest, AHeaderCutShortIsNeverFollowed) {
  for (bool cut_refused : {false, true}) {
    SCOPED_TRACE(cut_refused ? "cut refused" : "cut back");
    MemoryFileSystem files;
    // The log does not exist yet, so the first write is the header and 10 of its 58 bytes get
    // through.
    files.CutNthWrite(1, 10);
    files.FailNth(FileOp::Write, 1);
    if (cut_refused) files.FailNth(FileOp::CutBack, 1);
    // The append succeeds exactly when the cut is refused: the other 48 header bytes are then
    // written and the line follows. When the cut works, the log is left empty and the line is
    // dropped.
    EXPECT_EQ(AppendListenLine(files, kLog, kPause).ok, cut_refused);
    EXPECT_EQ(files.Contents(kLog), cut_refused ? kHeader + kPause : "");
    EXPECT_EQ(CheckListenLog(files, kLog), ListenLogCheck::Usable);
  }
}

TEST(ListenLogTest, ReaderSkipsDamagedLinesAndStopsBeforeATornOne) {
  std::string flipped = kResume;
  // Byte 30 is a digit of the id: '6' (0x36) becomes the control character 0x16. The LF is
  // untouched, so the damage stays within one line.
  flipped[30] ^= 0x20;
  struct Case {
    const char* name;
    std::string bytes;
    const char* walked;
  };
  // An empty line is skipped without being counted, so only "garbage" is damage in that case. An
  // overlong line counts once however many times the limit it runs to. A last line without its LF
  // is torn even if its JSON is complete. The reader does not insist on a header; refusing such a
  // log is left to CheckListenLog.
  const Case kCases[] = {
      {"whole", kHeader + kPause + kResume + kEnd, "pre (end)"},
      {"empty", "", " (end)"},
      {"a flipped byte", kHeader + kPause + flipped + kEnd, "pe (end) damaged 1"},
      {"garbage and empty lines", kHeader + "garbage\n\n" + kPause + "\n", "p (end) damaged 1"},
      {"a torn last line", kHeader + kPause + kResume.substr(0, 50), "p (torn)"},
      {"a last line without its LF", kHeader + kPause + kEnd.substr(0, kEnd.size() - 1),
       "p (torn)"},
      {"a line longer than any writer's",
       kHeader + kPause + std::string(3 * kLongestListenLine + 100, 'x') + "\n" + kEnd,
       "pe (end) damaged 1"},
      {"no header", kPause + kEnd, "pe (end)"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem files;
    files.SetContents(kLog, c.bytes);
    EXPECT_EQ(Walk(files), c.walked);
    EXPECT_EQ(files.OpenHandles(), 0u);
  }
}

// Reads that give a few bytes at a time find the same lines.
TEST(ListenLogTest, ReaderTakesReadsCutShort) {
  const std::string log = kHeader + kPause + kResume + kEnd;
  for (size_t bytes = 1; bytes < kPause.size() + 10; bytes += 7) {
    SCOPED_TRACE(testing::Message() << bytes << " bytes a read");
    MemoryFileSystem files;
    files.SetContents(kLog, log);
    // Only the first 199 reads are shortened. At one byte a read they end inside the pause line,
    // and the rest of the 474-byte log comes in full reads, so small and large reads are mixed.
    for (int n = 1; n < 200; ++n) files.CutNthRead(n, bytes);
    EXPECT_EQ(Walk(files), "pre (end)");
  }
}

TEST(ListenLogTest, ReaderTellsARefusal) {
  MemoryFileSystem files;
  EXPECT_EQ(Walk(files), " (failed)");
  files.SetContents(kLog, kHeader + kPause);
  files.FailNth(FileOp::Read, 1);
  EXPECT_EQ(Walk(files), " (failed)");
  EXPECT_EQ(files.OpenHandles(), 0u);
}

// Readers of ranges that meet take each line once, in the range where it
// begins, whatever the range's ends cut: a damaged line, a line longer than
// any, a last line cut short.
TEST(ListenLogTest, ARangeTakesTheLinesThatBeginWithinIt) {
  const std::string kLong = std::string(2 * kLongestListenLine, 'x') + "\n";
  const std::string log = kHeader + kPause + kResume + kLong + kEnd + kPause.substr(0, 50);
  // The first event begins right after the header, at 58, so resume is 204 and long_line 351. Each
  // later offset adds the length of the line before it.
  const int64_t pause = static_cast<int64_t>(kHeader.size());
  const int64_t resume = pause + static_cast<int64_t>(kPause.size());
  const int64_t long_line = resume + static_cast<int64_t>(kResume.size());
  const int64_t end = long_line + static_cast<int64_t>(kLong.size());
  const int64_t torn = end + static_cast<int64_t>(kEnd.size());
  struct Case {
    const char* name;
    int64_t from;
    int64_t to;
    const char* walked;
  };
  // A range holds the offsets from `from` up to but not including `to`, and only a line's first
  // byte counts. With `to` at 204 the resume line is left out, with 205 it is read to its end,
  // past the range. Damage and a torn ending are likewise reported only by the range where that
  // line begins, so adjoining ranges never count them twice.
  const Case kCases[] = {
      {"the whole log", 0, INT64_MAX, "pre (torn) damaged 1"},
      {"up to a line's first byte", 0, resume, "p (end)"},
      {"up to its second byte", 0, resume + 1, "pr (end)"},
      {"from a line's first byte", resume, long_line, "r (end)"},
      {"from its second byte", resume + 1, long_line + 1, " (end) damaged 1"},
      {"inside the long line", long_line + 1, end, " (end)"},
      {"from inside it to past the next line's start", long_line + 1, end + 1, "e (end)"},
      {"up to the line cut short", 0, torn, "pre (end) damaged 1"},
      {"from the line cut short", torn, INT64_MAX, " (torn)"},
      {"from inside it: it is the earlier range's", torn + 1, INT64_MAX, " (end)"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem files;
    files.SetContents(kLog, log);
    EXPECT_EQ(Walk(files, c.from, c.to), c.walked);
  }
}

TEST(ListenLogTest, TailGivesTheLinesThatBeginWithinIt) {
  const std::string log = kHeader + kPause + kResume + kEnd;
  // This is 147 + 123 = 270 bytes. With 269 the tail starts inside the resume line, which is
  // dropped; with 271 it starts on the LF of the pause line, and both last lines are kept.
  const int64_t last_two = static_cast<int64_t>(kResume.size() + kEnd.size());
  struct Case {
    const char* name;
    int64_t max_bytes;
    std::vector<ListenEventKind> kinds;
  };
  const Case kCases[] = {
      {"the whole log and more",
       100000,
       {ListenEventKind::Pause, ListenEventKind::Resume, ListenEventKind::End}},
      {"exactly the last two lines", last_two, {ListenEventKind::Resume, ListenEventKind::End}},
      {"a byte less", last_two - 1, {ListenEventKind::End}},
      {"a byte more", last_two + 1, {ListenEventKind::Resume, ListenEventKind::End}},
      {"nothing", 0, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem files;
    files.SetContents(kLog, log);
    std::vector<ListenEvent> events;
    EXPECT_EQ(ReadListenLogTail(files, kLog, c.max_bytes, &events), StreamStatus::Ok);
    std::vector<ListenEventKind> kinds;
    for (const ListenEvent& event : events) kinds.push_back(event.kind);
    EXPECT_EQ(kinds, c.kinds);
  }
  MemoryFileSystem files;
  std::vector<ListenEvent> events;
  // A missing log is told apart from an empty tail by the status, as both leave the vector empty.
  EXPECT_EQ(ReadListenLogTail(files, kLog, 100, &events), StreamStatus::OpenFailed);
  EXPECT_TRUE(events.empty());
}

}  // namespace

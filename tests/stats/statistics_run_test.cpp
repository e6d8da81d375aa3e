/*
 * Runs the whole of plogds in memory, through StatisticsRun, with a fake file system, clock,
 * console and heap measure. Run checks what holds for every outcome, the banner first and no file
 * left open, and leaves the rest of the console's bytes in out_ for the test to compare. The tests
 * follow the order of a run: arguments, opening and reading the log, resorting, writing the
 * report, and the final heap comparison. Many of them also check that a run which fails leaves the
 * files as they were.
 */
#include "stats/statistics_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/stats/stats_fakes.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/play_log_bytes.h"
#include "tests/support/report_header.h"

namespace {

const std::string kBanner = "plogds 1.0 - play log statistics, 2026\r\n\r\n";
const std::string kUsage =
    "syntax: plogds plogd-binary-datafile.dat target-statistics.txt topsize days";
const std::string kLoading = "loading binary information...\r\nresorting...\r\n";
// Built from kLoading, which must stay defined above it: strings at namespace scope in one file
// are initialized in the order of their definitions.
const std::string kComplete = kLoading + "writing top...\r\nthat's all folks.\r\n";

class StatisticsRunTest : public ::testing::Test {
 protected:
  // Runs plogds; the exit code, and the console's bytes after the banner in out_.
  int Run(const std::vector<std::string>& arguments) {
    // A new console for each run, so out_ never mixes the bytes of two runs.
    RecordingConsole console;
    int code = StatisticsRun(arguments, files_, clock_, console, heap_);
    EXPECT_EQ(console.out.substr(0, kBanner.size()), kBanner) << "the banner comes first";
    // Output no longer than the banner is kept whole: substr throws when its start lies past the
    // end, and the failed banner check would then be lost behind an exception.
    out_ = console.out.substr(kBanner.size() < console.out.size() ? kBanner.size() : 0);
    EXPECT_EQ(files_.OpenHandles(), 0u);
    return code;
  }

  // Keeps its files from one Run to the next within a test; loops that need a clean start assign a
  // new MemoryFileSystem.
  MemoryFileSystem files_;
  FixedClock clock_{DateTimeParts{2026, 12, 22, 2, 0, 0}};
  // A single value is repeated for later readings, so start and end agree and no leak line is
  // printed unless a test sets another script.
  ScriptedHeap heap_{{1000}};
  std::string out_;
};

TEST_F(StatisticsRunTest, EveryEarlyEndHasItsMessageAndCode) {
  const std::string kLong(300, 'n');
  // Cut to 255 bytes these would read as a valid number: 254 blanks and a 5.
  const std::string kLongNumber = std::string(254, ' ') + "5" + std::string(45, 'x');
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    int code;
    std::string out;
  };
  // Exit codes are shared between causes, 254 for topsize and for the log, 253 for days and for
  // the report, so only code and message together tell them apart. With topsize and days both
  // wrong, topsize is the one reported. Messages stop at 255 bytes: "unable to open " takes 15 and
  // leaves 240 for the name, "unable to create " takes 17 and leaves 238.
  const Case kCases[] = {
      {"no arguments", {}, 255, kUsage},
      {"three", {"play.log", "top.txt", "5"}, 255, kUsage},
      {"five", {"play.log", "top.txt", "5", "5", "5"}, 255, kUsage},
      {"--help, the usage as for any wrong count", {"--help"}, 255, kUsage},
      {"--version and another word", {"--version", "5"}, 255, kUsage},
      {"topsize 0", {"play.log", "top.txt", "0", "5"}, 254, "invalid topsize specified"},
      {"topsize -3", {"play.log", "top.txt", "-3", "5"}, 254, "invalid topsize specified"},
      {"topsize with a blank after",
       {"play.log", "top.txt", "5 ", "5"},
       254,
       "invalid topsize specified"},
      {"topsize 1e3 and days wrong",
       {"play.log", "top.txt", "1e3", "x"},
       254,
       "invalid topsize specified"},
      {"topsize and days wrong",
       {"play.log", "top.txt", "abc", "x"},
       254,
       "invalid topsize specified"},
      {"topsize too long",
       {"play.log", "top.txt", kLongNumber, "5"},
       254,
       "invalid topsize specified"},
      {"topsize of 300 digits",
       {"play.log", "top.txt", std::string(300, '7'), "5"},
       254,
       "invalid topsize specified"},
      {"days -1", {"play.log", "top.txt", "5", "-1"}, 253, "invalid topdays specified"},
      {"days eleven nines",
       {"play.log", "top.txt", "5", "99999999999"},
       253,
       "invalid topdays specified"},
      {"days $FFFFFFFF",
       {"play.log", "top.txt", "5", "$FFFFFFFF"},
       253,
       "invalid topdays specified"},
      {"days 5x", {"play.log", "top.txt", "5", "5x"}, 253, "invalid topdays specified"},
      {"days too long",
       {"play.log", "top.txt", "5", kLongNumber},
       253,
       "invalid topdays specified"},
      {"missing log", {"missing.log", "top.txt", "5", "5"}, 254, "unable to open missing.log"},
      {"folder as log", {"folder", "top.txt", "5", "5"}, 254, "unable to open folder"},
      {"log name too long",
       {kLong, "top.txt", "5", "5"},
       254,
       "unable to open " + kLong.substr(0, 240)},
      {"report cannot be created",
       {"play.log", "folder", "5", "5"},
       253,
       kLoading + "unable to create folder"},
      {"report name too long",
       {"play.log", kLong, "5", "5"},
       253,
       kLoading + "unable to create " + kLong.substr(0, 238)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    files_ = MemoryFileSystem();
    files_.SetContents("play.log", RecordBytes(0x28810000, "title"));
    files_.AddFolder("folder");
    // A word longer than 255 bytes is never cut into the name of this file.
    files_.SetContents(kLong.substr(0, 255), RecordBytes(0x28810000, "title"));
    EXPECT_EQ(Run(c.arguments), c.code);
    EXPECT_EQ(out_, c.out);
    EXPECT_FALSE(files_.Exists("top.txt"));
    // Had the 300-byte name been cut to 255, the run would have found this file, as its log or as
    // its report.
    EXPECT_EQ(files_.Contents(kLong.substr(0, 255)), RecordBytes(0x28810000, "title"));
  }
}

TEST_F(StatisticsRunTest, CompleteRunWritesTheTopList) {
  // Today is 22/12 and $A is 10 days, so the window starts on 12/12 and the play of 1/12 is left
  // out. "Older" comes first by its 2 hits although "Newer" was played later, and its row shows
  // the time of its last play in the log.
  std::string log = RecordBytes(PackDateTime({2026, 12, 20, 18, 30, 0}), "Older") +
                    RecordBytes(PackDateTime({2026, 12, 22, 1, 5, 0}), "Newer") +
                    RecordBytes(PackDateTime({2026, 12, 21, 7, 45, 0}), "Older") +
                    RecordBytes(PackDateTime({2026, 12, 1, 7, 45, 0}), "Outside");
  files_.SetContents("play.log", log);
  // The old file begins with the header block, which is what allows the run to replace it.
  files_.SetContents("top.txt", kReportHeaderBlock + "    1 an older top list, replaced\r\n");
  EXPECT_EQ(Run({"play.log", "top.txt", " +5", "$A"}), 0);
  EXPECT_EQ(out_, kComplete);
  EXPECT_EQ(
      files_.Contents("top.txt"),
      kReportHeaderBlock +
          "    1 Older                                                     2 21/12 07:45\r\n"
          "    2 Newer                                                     1 22/12 01:05\r\n");
  // One reading for the start and one for the end; the leak line is their difference.
  EXPECT_EQ(heap_.readings, 2u);
  EXPECT_EQ(files_.Contents("play.log"), log) << "the log is only read";
}

TEST_F(StatisticsRunTest, EmptyLogGivesTheHeaderBlock) {
  files_.SetContents("play.log", "");
  EXPECT_EQ(Run({"play.log", "top.txt", "1", "0"}), 0);
  EXPECT_EQ(out_, kComplete);
  EXPECT_EQ(files_.Contents("top.txt"), kReportHeaderBlock);
}

TEST_F(StatisticsRunTest, GrowthOfTheHeapIsReportedAsALeak) {
  files_.SetContents("play.log", RecordBytes(0x28810000, "title"));
  // A fall is reported as well as a rise: 1012 gives 12 and 988 gives -12, and the exit code stays
  // 0 for both.
  for (int32_t end : {1012, 988}) {
    SCOPED_TRACE(end);
    // A new script also sets the count of readings back, so the run starts again at 1000.
    heap_ = ScriptedHeap({1000, end});
    EXPECT_EQ(Run({"play.log", "top.txt", "5", "5"}), 0);
    EXPECT_EQ(out_, kComplete + "memory leak: " + std::to_string(end - 1000) + " byte(s)");
  }
}

TEST_F(StatisticsRunTest, RefusedReadLeavesTheOldReportUntouched) {
  std::string log;
  // More than the reader's buffer holds, so that there is a second read.
  for (int i = 0; i < 400; ++i) log += RecordBytes(0x28810000, std::string(200, 'a' + i % 26));
  files_.SetContents("play.log", log);
  files_.SetContents("top.txt", "the old top list");
  files_.FailNth(FileOp::Read, 2);
  EXPECT_EQ(Run({"play.log", "top.txt", "5", "5"}), 254);
  // Not kLoading, because the refused read ends the run before "resorting..." is printed.
  EXPECT_EQ(out_, "loading binary information...\r\nunable to read play.log");
  EXPECT_EQ(files_.Contents("top.txt"), "the old top list");
  // The log is the only file opened: the report is not touched until loading has succeeded.
  EXPECT_EQ(files_.OpenCount(), 1);
}

TEST_F(StatisticsRunTest, LogCutShortStillGivesACompleteRun) {
  files_.SetContents(
      "play.log", RecordBytes(0x28810000, "whole") + RecordBytes(0x28810000, "cut").substr(0, 6));
  EXPECT_EQ(Run({"play.log", "top.txt", "5", "2147483647"}), 0);
  EXPECT_EQ(out_, kComplete);
  // The header block of 160 bytes and one row of 79: the record cut to 6 bytes adds no row.
  EXPECT_EQ(files_.Contents("top.txt")->size(), 160u + 79u);
}

// Whatever step of writing the report fails, the older report stays whole
// and no other file is left.
TEST_F(StatisticsRunTest, RefusedReportWriteIsNoSuccess) {
  std::string log;
  for (int i = 0; i < 5; ++i) log += RecordBytes(0x28810000, std::string(1, 'a' + i));
  const std::string old = kReportHeaderBlock + "    1 an older top list\r\n";
  struct Case {
    const char* name;
    FileOp op;
    int n;
  };
  const Case kCases[] = {{"the third block", FileOp::Write, 3},
                         {"putting it on the disk", FileOp::Flush, 1},
                         {"putting it in place", FileOp::Rename, 1}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    files_ = MemoryFileSystem();
    files_.SetContents("play.log", log);
    files_.SetContents("top.txt", old);
    files_.FailNth(c.op, c.n);
    // The plays are from the year 2000, so a small number of days would leave them out and the
    // report would have no rows to write.
    EXPECT_EQ(Run({"play.log", "top.txt", "5", "2147483647"}), 253);
    // The 19 bytes taken off are "that's all folks." with its line end, so "writing top..." is
    // still printed before the refusal.
    EXPECT_EQ(out_, kComplete.substr(0, kComplete.size() - 19) + "unable to write top.txt");
    EXPECT_EQ(files_.Contents("top.txt"), old);
    // Only play.log and the old top.txt: a half-written file left beside them would make three.
    EXPECT_EQ(files_.AllContents().size(), 2u);
  }
}

// Two names swapped, or the log named twice, would replace the play history
// with a top list.
TEST_F(StatisticsRunTest, AReportNeverReplacesAFileThatIsNotOne) {
  const std::string kLog = RecordBytes(0x28810000, "title");
  std::string one_byte_off = kReportHeaderBlock;
  one_byte_off[10] = 'X';
  struct Case {
    const char* name;
    std::string report;  // argument 2
    std::string log;     // the bytes of play.log
    std::string other;   // the bytes of other.txt
  };
  // An empty file may otherwise be replaced, as the next test shows, so the empty log is refused
  // for being the log itself, also when reached through a link. The last rows show that a header
  // block must be there whole and exact.
  const Case kCases[] = {
      {"the log by its own name", "play.log", kLog, ""},
      {"an empty log by its own name", "play.log", "", ""},
      {"the log by a link", "link.txt", kLog, ""},
      {"an empty log by a link", "link.txt", "", ""},
      {"another play log", "other.txt", kLog, kLog},
      {"a text that is no report", "other.txt", kLog, "my notes\r\n"},
      {"the head of a report, cut short", "other.txt", kLog, kReportHeaderBlock.substr(0, 80)},
      {"a header one byte off", "other.txt", kLog, one_byte_off},
      {"the empty line alone", "other.txt", kLog, "\r\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    files_ = MemoryFileSystem();
    files_.SetContents("play.log", c.log);
    files_.SetContents("other.txt", c.other);
    files_.AddLink("link.txt", "play.log");
    EXPECT_EQ(Run({"play.log", c.report, "5", "5"}), 253);
    // The refusal comes after loading and resorting but before "writing top...".
    EXPECT_EQ(out_, kLoading + "unable to create " + c.report);
    EXPECT_EQ(files_.Contents("play.log"), c.log);
    EXPECT_EQ(files_.Contents("other.txt"), c.other);
    // Unchanged contents alone would not show a file that was cut or written and then restored, so
    // the calls are counted too.
    EXPECT_EQ(files_.CallCount(FileOp::Write) + files_.CallCount(FileOp::CutBack), 0);
  }
}

TEST_F(StatisticsRunTest, AReportTakesTheNameOfNothingAnEmptyFileADeviceOrAnOlderReport) {
  const std::string kLog = RecordBytes(0x28810000, "title");
  const std::string kRow =
      "    1 title                                                     1 01/04 00:00\r\n";
  // "absent" sets nothing up, so top.txt does not exist before that run.
  for (const char* before : {"absent", "", "device", "report"}) {
    SCOPED_TRACE(before);
    files_ = MemoryFileSystem();
    files_.SetContents("play.log", kLog);
    if (std::string(before) == "device") files_.SetDeviceOrPipe("top.txt");
    if (std::string(before) == "") files_.SetContents("top.txt", "");
    if (std::string(before) == "report") {
      files_.SetContents("top.txt",
                         kReportHeaderBlock + "    1 older\r\n    2 rows\r\n" + kRow + kRow);
    }
    EXPECT_EQ(Run({"play.log", "top.txt", "5", "2147483647"}), 0);
    EXPECT_EQ(out_, kComplete);
    // The older report had four rows and the new one has one, so a row left behind from the old
    // file would show here.
    EXPECT_EQ(files_.Contents("top.txt"), kReportHeaderBlock + kRow);
  }
}

TEST_F(StatisticsRunTest, LongComposedMessagesAreCutAt255Bytes) {
  // At 250 bytes the name itself is within 255; only the message, 15 + 250 = 265 bytes, is too
  // long and loses its last 10.
  std::string path(250, 'p');
  EXPECT_EQ(Run({path, "top.txt", "5", "5"}), 254);
  EXPECT_EQ(out_, "unable to open " + path.substr(0, 240));
}

}  // namespace

// The statistics program plogds, run for real on both targets: exit codes,
// console bytes and the top list byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/append_play_record.h"
#include "common/file_system.h"
#include "tests/e2e/plogds_test_support.h"
#include "tests/support/play_log_bytes.h"
#include "tests/support/temp_folder_test.h"

namespace {

class PlogdsTest : public TempFolderTest {
 protected:
  // Appends a play through the recorder's own writer.
  void Play(const std::string& log, const DateTimeParts& when, const std::string& title) {
    AppendPlayRecord(PlatformFileSystem(), ShortText(log), PackDateTime(when), ShortText(title));
  }
};

// An end of each code through a real process, and the system's own refusals;
// every wrong argument is in tests/stats/statistics_run_test.cpp.
TEST_F(PlogdsTest, EveryEndHasItsMessageAndCode) {
  const std::string log = File("play.log"), report = File("top.txt");
  ASSERT_TRUE(WriteWholeFile(log, ""));
  const std::string missing_folder_report = JoinPath(File("no such folder"), "top.txt");
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    int code;
    std::string out;
  };
  const Case kCases[] = {
      {"no arguments",
       {},
       255,
       "syntax: plogds plogd-binary-datafile.dat target-statistics.txt topsize days"},
      // Only --version alone is the version line.
      {"--version and another word",
       {"--version", "5"},
       255,
       "syntax: plogds plogd-binary-datafile.dat target-statistics.txt topsize days"},
      {"topsize 0", {log, report, "0", "5"}, 254, "invalid topsize specified"},
      // The blank reaches the program inside its word.
      {"topsize with a blank after", {log, report, "5 ", "5"}, 254, "invalid topsize specified"},
      {"days -1", {log, report, "5", "-1"}, 253, "invalid topdays specified"},
      {"missing log",
       {File("missing.log"), report, "5", "5"},
       254,
       "unable to open " + File("missing.log")},
      {"folder as log", {folder_, report, "5", "5"}, 254, "unable to open " + folder_},
      {"report in a missing folder",
       {log, missing_folder_report, "5", "5"},
       253,
       kPlogdsLoading + "unable to create " + missing_folder_report},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    PlogdsRun run = RunPlogds(c.arguments);
    EXPECT_EQ(run.exit_code, c.code);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "");
    EXPECT_FALSE(ReadWholeFile(report).has_value()) << "no report is created";
  }
}

TEST_F(PlogdsTest, EmptyLogGivesTheHeaderBlockAndNoLeak) {
  const std::string log = File("play.log"), report = File("top.txt");
  ASSERT_TRUE(WriteWholeFile(log, ""));
  // An older report, longer than the new one: replaced, not appended to.
  ASSERT_TRUE(WriteWholeFile(report, kReportHeaderBlock + std::string(500, 'o') + "\r\n"));
  PlogdsRun run = RunPlogds({log, report, " 5", "0"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, kPlogdsComplete);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ReadWholeFile(report), kReportHeaderBlock);
}

// Six titles played more often, then the seventh 12 times, last on 5 March at
// 09:04; a 60-byte title widens its row; topsize exceeds the titles.
TEST_F(PlogdsTest, TopListOfALogMadeByTheRecordersWriter) {
  const std::string log = File("play.log"), report = File("top.txt");
  for (int title = 1; title <= 6; ++title) {
    for (int play = 0; play < 12 + title; ++play) {
      Play(log, {2020, 2, 1 + play, 20, title, 0}, "Title " + std::to_string(title));
    }
  }
  for (int play = 0; play < 12; ++play) Play(log, {2020, 3, 5, 9, 4, 2 * play}, "Seventh");
  Play(log, {2020, 3, 6, 23, 59, 58}, std::string(60, 'L'));
  Play(log, {2021, 10, 11, 0, 1, 0}, "\x82t\x82");  // OEM bytes go out as they are

  PlogdsRun run = RunPlogds({log, report, "+$10", "2147483647"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, kPlogdsComplete);
  EXPECT_EQ(ReadWholeFile(report),
            kReportHeaderBlock +
                "    1 Title 6                                                  18 18/02 20:06\r\n"
                "    2 Title 5                                                  17 17/02 20:05\r\n"
                "    3 Title 4                                                  16 16/02 20:04\r\n"
                "    4 Title 3                                                  15 15/02 20:03\r\n"
                "    5 Title 2                                                  14 14/02 20:02\r\n"
                "    6 Title 1                                                  13 13/02 20:01\r\n"
                "    7 Seventh                                                  12 05/03 09:04\r\n"
                "    8 \x82t\x82                                                       1 11/10 "
                "00:01\r\n"
                "    9 LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL     1 06/03 "
                "23:59\r\n");
}

// days = 3: today minus 3 is counted, a day earlier is not, a play after
// today is counted. The run is repeated if it spans midnight.
TEST_F(PlogdsTest, DayWindowHasItsEdgesOnTheLocalToday) {
  const std::string log = File("play.log"), report = File("top.txt");
  for (int attempt = 0; attempt < 2; ++attempt) {
    DateTimeParts today = ReadLocalDate(PlatformClock());
    std::string bytes = RecordBytes(PackDateTime(LocalDay(-4, 23, 59)), "four days ago") +
                        RecordBytes(PackDateTime(LocalDay(-3, 0, 0)), "three days ago") +
                        RecordBytes(PackDateTime(LocalDay(0, 0, 0)), "today") +
                        RecordBytes(PackDateTime(LocalDay(1, 8, 30)), "tomorrow");
    ASSERT_TRUE(WriteWholeFile(log, bytes));
    PlogdsRun run = RunPlogds({log, report, "10", "3"});
    DateTimeParts after = ReadLocalDate(PlatformClock());
    if (after.day != today.day && attempt == 0) continue;
    EXPECT_EQ(run.exit_code, 0);
    std::string report_bytes = ReadWholeFile(report).value_or("");
    EXPECT_EQ(report_bytes.size(), 160u + 3 * 79u);
    EXPECT_EQ(report_bytes.find("four days ago"), std::string::npos);
    EXPECT_NE(report_bytes.find("three days ago"), std::string::npos);
    EXPECT_NE(report_bytes.find("    1 tomorrow "), std::string::npos);
    break;
  }
}

// The names swapped, or the log named twice or by a link: the history stays.
TEST_F(PlogdsTest, TheLogIsNeverTakenForTheReport) {
  const std::string log = File("play.log"), report = File("top.txt"), link = File("link.log");
  const std::string history = RecordBytes(PackDateTime(LocalDay(0)), "title");
  ASSERT_TRUE(WriteWholeFile(log, history));
  ASSERT_TRUE(WriteWholeFile(report, kReportHeaderBlock));
  std::error_code error;
  std::filesystem::create_hard_link(log, link, error);
  ASSERT_FALSE(error) << error.message();
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
  };
  const Case kCases[] = {
      {"the two names swapped", {report, log, "10", "30"}},
      {"the log twice", {log, log, "10", "0"}},
      {"the log and a hard link to it", {log, link, "10", "0"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    PlogdsRun run = RunPlogds(c.arguments);
    EXPECT_EQ(run.exit_code, 253);
    EXPECT_EQ(run.out, kPlogdsLoading + "unable to create " + c.arguments[1]);
    EXPECT_EQ(ReadWholeFile(log), history);
    EXPECT_EQ(ReadWholeFile(report), kReportHeaderBlock);
  }
}

TEST_F(PlogdsTest, WordsLongerThan255BytesAreNeverCut) {
  const std::string log = File("play.log");
  ASSERT_TRUE(WriteWholeFile(log, ""));
  const std::string long_name = File(std::string(300 - File("").size(), 'n'));
  // A log under the name cut to 255 bytes, which must not be read.
  const std::string cut_name = long_name.substr(0, 255);
  ASSERT_TRUE(WriteWholeFile(cut_name, ""));
  PlogdsRun run = RunPlogds({long_name, File("top.txt"), "5", "5"});
  EXPECT_EQ(run.exit_code, 254);
  EXPECT_EQ(run.out, "unable to open " + long_name.substr(0, 240));

  run = RunPlogds({log, long_name, "5", "5"});
  EXPECT_EQ(run.exit_code, 253);
  EXPECT_EQ(run.out, kPlogdsLoading + "unable to create " + long_name.substr(0, 238));
  EXPECT_EQ(ReadWholeFile(cut_name), "") << "the file of the cut name is not created";
}

}  // namespace

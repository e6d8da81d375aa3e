/*
 * Checks the top report down to the byte: the helpers that pad its columns, the rows it prints
 * from a ThemeTable, and what becomes of the output when writes are cut short or refused. The
 * fixture's Write runs one whole report from table_ into files_, and the tests then compare what
 * files_ holds and which writes it saw. Rows and planned failures must therefore be set before
 * Write is called.
 */
#include "stats/top_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/memory_file_system.h"
#include "tests/support/report_header.h"

namespace {

TEST(ReportTextTest, FillsButNeverCuts) {
  EXPECT_EQ(PadLeft("7", 5).view(), "    7");
  EXPECT_EQ(PadLeft("12345", 5).view(), "12345");
  EXPECT_EQ(PadLeft("100000", 5).view(), "100000");
  EXPECT_EQ(PadLeft("", 3).view(), "   ");
  EXPECT_EQ(PadRight("a", 4).view(), "a   ");
  EXPECT_EQ(PadRight("abcde", 4).view(), "abcde");
  EXPECT_EQ(PadLeft("7", 3, '*').view(), "**7");
  EXPECT_EQ(PadRight(ShortText(std::string(250, 'x')), 260).size(), 255u);  // a ShortText's limit
  EXPECT_EQ(TwoDigits(0).view(), "00");
  EXPECT_EQ(TwoDigits(5).view(), "05");
  EXPECT_EQ(TwoDigits(12).view(), "12");
  EXPECT_EQ(TwoDigits(63).view(), "63");
  // Two digits are a least width, so a sign or a third digit is kept whole.
  EXPECT_EQ(TwoDigits(-1).view(), "-1");
  EXPECT_EQ(TwoDigits(100).view(), "100");
}

class TopReportTest : public ::testing::Test {
 protected:
  // Creates, writes and closes the report "top.txt" of `table_`.
  void Write(int32_t topsize) {
    TopReport report(files_);
    ASSERT_EQ(report.CreateReport("top.txt"), 0u);
    report.WriteReportHeader();
    report.WriteReportRows(table_, topsize);
    report.CloseReport();
    refused_ = report.write_refused();
    EXPECT_EQ(files_.OpenHandles(), 0u);
  }
  std::string Report() const { return files_.Contents("top.txt").value_or("(none)"); }

  MemoryFileSystem files_;
  ThemeTable table_;
  // Starts as true so that a Write that stopped at its ASSERT, which leaves only that helper,
  // cannot pass for a report without refusals.
  bool refused_ = true;
};

TEST_F(TopReportTest, EmptyTableGivesTheHeaderBlockOnly) {
  files_.SetContents("top.txt", kReportHeaderBlock + "    1 an older top list, replaced\r\n");
  Write(10);
  EXPECT_EQ(Report(), kReportHeaderBlock);
  EXPECT_EQ(Report().size(), 160u);
  EXPECT_FALSE(refused_);
}

TEST_F(TopReportTest, RowsShowPositionTitleHitsAndLastPlay) {
  // 5 March (any year) 09:04:10 and 31 December 23:59:58.
  table_.AddTheme("Artist - Title", PackDateTime({2025, 3, 5, 9, 4, 10}));
  // One hit from the call above and eleven from these make the 12 in the first row.
  for (int i = 0; i < 11; ++i)
    table_.AddTheme("Artist - Title", PackDateTime({2025, 3, 5, 9, 4, 10}));
  // Seconds are dropped, not rounded: 23:59:58 shows as 23:59.
  table_.AddTheme("x", PackDateTime({2025, 12, 31, 23, 59, 58}));
  table_.AddTheme(std::string(53, 'f'), PackDateTime({2026, 1, 2, 0, 0, 0}));
  // Sixty bytes are seven more than the title column, so this row grows to 84 characters before
  // its line end and loses no text. The three titles with one hit are expected from the latest
  // stamp to the earliest: 2 January, 1 January, then 31 December of the year before.
  table_.AddTheme(std::string(60, 'w'), PackDateTime({2026, 1, 1, 0, 0, 0}));
  // Loading order puts them at the positions below; the report shows them as they stand.
  Write(10);
  std::string rows = Report().substr(kReportHeaderBlock.size());
  const std::string kRows =
      "    1 Artist - Title                                           12 05/03 09:04\r\n"
      "    2 fffffffffffffffffffffffffffffffffffffffffffffffffffff     1 02/01 00:00\r\n"
      "    3 wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww     1 01/01 00:00\r\n"
      "    4 x                                                         1 31/12 23:59\r\n";
  EXPECT_EQ(rows, kRows);
  EXPECT_EQ(kRows.find("\r\n"), 77u);  // a 53-byte title keeps the width
  EXPECT_FALSE(refused_);
}

TEST_F(TopReportTest, TopsizeLimitsTheRows) {
  table_.AddTheme("a", PackDateTime({2025, 3, 5, 9, 4, 10}));
  // Hits and stamp equal those of the first title, and the one added last is expected on top.
  table_.AddTheme("b", PackDateTime({2025, 3, 5, 9, 4, 10}));
  Write(1);
  EXPECT_EQ(Report(), kReportHeaderBlock +
                          "    1 b                                                         1 05/03 "
                          "09:04\r\n");
}

TEST_F(TopReportTest, OrdinaryFileGetsWholeBlocksOfTheBuffer) {
  for (int i = 0; i < 3; ++i) table_.AddTheme("t" + std::to_string(i), 0x28810000);
  Write(3);
  size_t total = 160 + 3 * 79;
  EXPECT_EQ(Report().size(), total);
  // The total is 397 bytes: three blocks of 128 make 384, and the last write carries the other 13.
  EXPECT_EQ(files_.WriteSizes(), (std::vector<size_t>{128, 128, 128, total - 3 * 128}));
}

TEST_F(TopReportTest, DeviceOrPipeGetsEveryLineAtItsEnd) {
  files_.SetDeviceOrPipe("top.txt");
  table_.AddTheme("t", 0x28810000);
  Write(3);
  // The first three writes are the header block, 2 + 79 + 79 = 160 bytes, and the fourth is the
  // one row.
  EXPECT_EQ(files_.WriteSizes(), (std::vector<size_t>{2, 79, 79, 79}));
}

// The old report stays whole, and nothing else is left.
TEST_F(TopReportTest, RefusedWriteEndsTheOutputAndIsRemembered) {
  for (int i = 0; i < 5; ++i) table_.AddTheme("t" + std::to_string(i), 0x28810000);
  const std::string old = kReportHeaderBlock + "    1 an older top list\r\n";
  files_.SetContents("top.txt", old);
  // The whole report would be 160 + 5 * 79 = 555 bytes, or five writes, so writes remain that the
  // refusal must hold back.
  files_.FailNth(FileOp::Write, 2);
  Write(5);
  EXPECT_TRUE(refused_);
  EXPECT_EQ(files_.CallCount(FileOp::Write), 2) << "nothing after the refused block";
  EXPECT_EQ(Report(), old);
  EXPECT_EQ(files_.AllContents().size(), 1u);
}

// A write cut short (a pipe, a signal) goes on with the rest; one that takes
// nothing is a refusal.
TEST_F(TopReportTest, ShortWriteGoesOnAndAnEmptyOneIsARefusal) {
  Write(5);
  const std::string whole = Report();
  ASSERT_FALSE(refused_);
  ASSERT_GT(whole.size(), 100u);

  // A new file system also starts its call counts again, so the cut set next meets the first write
  // of the next report.
  files_ = MemoryFileSystem();
  files_.CutNthWrite(1, 100);
  Write(5);
  EXPECT_FALSE(refused_);
  EXPECT_EQ(Report(), whole);
  EXPECT_EQ(files_.WriteSizes().front(), 100u);

  files_ = MemoryFileSystem();
  files_.CutNthWrite(1, 0);
  Write(5);
  EXPECT_TRUE(refused_);
  EXPECT_TRUE(files_.AllContents().empty()) << "a report not made yet stays unmade";
}

TEST_F(TopReportTest, RefusedCreationGivesTheSystemsCode) {
  files_.AddFolder("top.txt");
  TopReport report(files_);
  EXPECT_EQ(report.CreateReport("top.txt"), kErrorAccessDenied);
  EXPECT_EQ(files_.OpenHandles(), 0u);
}

}  // namespace

// Cases of plogx that only Windows offers: a system OEM code page of several
// bytes, as on a Japanese, Chinese or Korean Windows (plogx_shift_jis runs it
// under Wine in a Japanese locale, whose OEM code page is 932); a new export
// that has a name of its own while it is written.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "common/packed_date_time.h"
#include "tests/support/export_header.h"
#include "tests/support/play_log_bytes.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder_test.h"

namespace {

// No stored title can be read in such a page byte by byte: the run is refused
// as with --code-page 932, never read as another page.
TEST_F(TempFolderTest, ASystemPageOfSeveralBytesEndsTheRun) {
  const UINT page = GetOEMCP();
  CPINFO info;
  if (!GetCPInfo(page, &info) || info.MaxCharSize == 1) {
    GTEST_SKIP() << "the system's OEM code page " << page << " is a single-byte one";
  }
  ASSERT_TRUE(WriteWholeFile(log_, RecordBytes(PackDateTime({2026, 6, 1, 10, 0, 0}), "\x93\xfa")));
  ProgramResult run = RunProgram("plogx", {log_});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "plogx: code page " + std::to_string(page) +
                         " is not a single-byte code page known here\n");
}

// The new export is a file of its own name (plgXXXX.tmp) while plogx writes
// it, which goes with its handle until it takes FILE's place: plogx killed
// while it is there leaves the older export and nothing else.
TEST_F(TempFolderTest, AKilledExportLeavesNoTemporaryFile) {
  std::string plays;  // about 2 MB: a run long enough to be caught writing
  for (int i = 0; i < 100000; ++i) {
    plays +=
        RecordBytes(PackDateTime({2026, 6, 1, 10, 0, 0}), "Artist - Title " + std::to_string(i));
  }
  ASSERT_TRUE(WriteWholeFile(log_, plays));
  const std::string out = File("out.csv");
  const std::vector<std::string> kLeft = {"out.csv", "play.log"};
  // A page of its own, so that the run of a locale of several bytes exports too.
  const std::vector<std::string> arguments = {"--code-page", "437", "-o", out, log_};
  ASSERT_EQ(RunProgram("plogx", arguments).exit_code, 0);
  EXPECT_EQ(FolderNames(), kLeft) << "a whole run leaves the export alone";
  const std::string whole = ReadWholeFile(out).value_or("");
  ASSERT_GT(whole.size(), 1000000u);
  constexpr int kRounds = 3;
  int caught = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(WriteWholeFile(out, kCsvHeader));
    auto plogx = StartProgram("plogx", arguments);
    ASSERT_NE(plogx, nullptr);
    // Killed a moment after the new file appears, while it is written. The
    // file is made, then marked to go with its handle by the next call: only
    // a kill between those two calls would leave it.
    bool seen = false;
    while (!seen && !plogx->Wait(1).has_value()) seen = FolderNames().size() > kLeft.size();
    if (seen) plogx->Wait(30);
    plogx->Kill();
    plogx->Wait(RunOptions().timeout_ms);
    if (seen) ++caught;
    EXPECT_EQ(FolderNames(), kLeft);
    const std::string left = ReadWholeFile(out).value_or("");
    EXPECT_TRUE(left == kCsvHeader || left == whole) << left.size() << " bytes";
  }
  EXPECT_GT(caught, 0) << "no run was caught with its new file";
}

}  // namespace

// A case of plogx that only Windows offers: a system OEM code page of several
// bytes, as on a Japanese, Chinese or Korean Windows. plogx_shift_jis runs it
// under Wine in a Japanese locale, whose OEM code page is 932.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "common/packed_date_time.h"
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

}  // namespace

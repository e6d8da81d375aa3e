// Cases of plogx that only Linux offers: -o through a symbolic link, the
// permissions of a replaced export, and a locale whose code page the C
// library cannot convert.
#include <gtest/gtest.h>
#include <iconv.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "common/packed_date_time.h"
#include "tests/e2e/plogx_test_support.h"
#include "tests/support/play_log_bytes.h"
#include "tests/support/program_run.h"

namespace {

// "Café - Über" in code page 437, and the row it makes.
const std::string kLog = RecordBytes(PackDateTime({2026, 6, 1, 10, 0, 0}),
                                     "Caf\x82 - \x9A"
                                     "ber");
const std::string kRow =
    "2026-06-01T10:00:00,2026-06-01T10:00:00Z,Caf\xC3\xA9,\xC3\x9C"
    "ber,Caf\xC3\xA9 - \xC3\x9C"
    "ber\r\n";

class PlogxPosixTest : public PlogxFolderTest {
 protected:
  void SetUp() override {
    PlogxFolderTest::SetUp();
    ASSERT_EQ(setenv("TZ", "UTC", 1), 0);
    ASSERT_TRUE(WriteWholeFile(log_, kLog));
  }
};

// The link stays a link and leads to the new export; a relative link from
// another folder too.
TEST_F(PlogxPosixTest, ASymbolicLinkLeadsToTheNewExport) {
  ASSERT_EQ(mkdir(File("exports").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(File("links").c_str(), 0755), 0);
  const std::string target = JoinPath(File("exports"), "history.csv");
  const std::string link = JoinPath(File("links"), "history.csv");
  ASSERT_TRUE(WriteWholeFile(target, kCsvHeader));
  ASSERT_EQ(symlink("../exports/history.csv", link.c_str()), 0);

  ProgramResult run = RunProgram("plogx", {"--code-page", "437", "-o", link, log_});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, "");
  struct stat info;
  ASSERT_EQ(lstat(link.c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link is not replaced";
  char points_to[256] = {};
  EXPECT_EQ(readlink(link.c_str(), points_to, sizeof(points_to) - 1), 22);
  EXPECT_EQ(std::string(points_to), "../exports/history.csv");
  EXPECT_EQ(ReadWholeFile(target), kCsvHeader + kRow);
  EXPECT_EQ(FolderNames(File("exports")), std::vector<std::string>{"history.csv"});
  EXPECT_EQ(FolderNames(File("links")), std::vector<std::string>{"history.csv"});
}

// A private export stays private, a shared one shared; a new one gets what the
// umask gives.
TEST_F(PlogxPosixTest, AReplacedExportKeepsItsModeAndOwner) {
  const mode_t old_umask = umask(022);
  const std::string out = File("history.csv");
  for (mode_t mode : {0600, 0640, 0664}) {
    SCOPED_TRACE(mode);
    ASSERT_TRUE(WriteWholeFile(out, kCsvHeader));
    ASSERT_EQ(chmod(out.c_str(), mode), 0);
    // Root may give the file away: the new one keeps the old owner.
    const bool chowned = geteuid() == 0 && chown(out.c_str(), 4321, 4322) == 0;
    ASSERT_EQ(RunProgram("plogx", {"--code-page", "437", "-o", out, log_}).exit_code, 0);
    EXPECT_EQ(ReadWholeFile(out), kCsvHeader + kRow);
    struct stat info;
    ASSERT_EQ(stat(out.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode);
    if (chowned) {
      EXPECT_EQ(info.st_uid, 4321u);
      EXPECT_EQ(info.st_gid, 4322u);
    }
  }
  const std::string fresh = File("new.csv");
  ASSERT_EQ(RunProgram("plogx", {"--code-page", "437", "-o", fresh, log_}).exit_code, 0);
  struct stat info;
  ASSERT_EQ(stat(fresh.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0644u);
  umask(old_umask);
}

// Arabic, Persian and Urdu give code page 720, which glibc cannot convert;
// the recorder stored only ASCII there, which 437 reads as it was. A page
// given on the command line is still refused.
TEST_F(PlogxPosixTest, ALocaleOfAPageUnknownHereReadsTitlesAs437) {
  iconv_t cp720 = iconv_open("UTF-32LE", "CP720");
  if (cp720 != reinterpret_cast<iconv_t>(-1)) {
    iconv_close(cp720);
    GTEST_SKIP() << "this C library converts code page 720";
  }
  for (const char* locale : {"ar_EG.UTF-8", "fa_IR.UTF-8", "ur_PK"}) {
    SCOPED_TRACE(locale);
    ASSERT_EQ(setenv("LC_ALL", locale, 1), 0);
    ProgramResult run = RunProgram("plogx", {log_});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, kCsvHeader + kRow);
    EXPECT_EQ(run.err, "");
  }
  ProgramResult given = RunProgram("plogx", {"--code-page", "720", log_});
  unsetenv("LC_ALL");
  EXPECT_EQ(given.exit_code, 1);
  EXPECT_EQ(given.err, "plogx: code page 720 is not a single-byte code page known here\n");
}

}  // namespace

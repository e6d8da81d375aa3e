// Cases of plogx that only Linux offers: -o through a symbolic link, the
// permissions of a replaced export, a locale whose code page the C library
// cannot convert, a full standard output (/dev/full) and the progress line on
// a terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <iconv.h>
#include <limits.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "common/packed_date_time.h"
#include "tests/support/export_header.h"
#include "tests/support/play_log_bytes.h"
#include "tests/support/program_run.h"
#include "tests/support/program_run_posix.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder_test.h"

namespace {

// "Café - Über" in code page 437, and the row it makes.
const std::string kLog = RecordBytes(PackDateTime({2026, 6, 1, 10, 0, 0}),
                                     "Caf\x82 - \x9A"
                                     "ber");
const std::string kRow =
    "2026-06-01T10:00:00,2026-06-01T10:00:00Z,Caf\xC3\xA9,\xC3\x9C"
    "ber,Caf\xC3\xA9 - \xC3\x9C"
    "ber\r\n";

// Sets this process's umask, which the programs it starts inherit, for as
// long as a scope lasts, so that a test that returns early gives it back.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : earlier_(umask(mask)) {}
  ~ScopedUmask() { umask(earlier_); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t earlier_;
};

class PlogxPosixTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    ASSERT_EQ(setenv("TZ", "UTC", 1), 0);
    ASSERT_TRUE(WriteWholeFile(log_, kLog));
  }
};

// The link stays a link and leads to the new export, whether the file it
// leads to exists or is still to be made, through a chain of links too.
TEST_F(PlogxPosixTest, ASymbolicLinkLeadsToTheNewExport) {
  struct Case {
    const char* name;
    bool target_exists;
    bool absolute;
    bool through_a_second_link;
  };
  const Case kCases[] = {
      {"an export, by a relative link from another folder", true, false, false},
      {"a name still to be made, by a relative link", false, false, false},
      {"a name still to be made, by an absolute link", false, true, false},
      {"a name still to be made, by a link to a link", false, false, true},
  };
  int number = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string tag = std::to_string(number++);
    const std::string exports = File("exports" + tag);
    const std::string links = File("links" + tag);
    ASSERT_EQ(mkdir(exports.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(links.c_str(), 0755), 0);
    const std::string target = JoinPath(exports, "history.csv");
    const std::string link = JoinPath(links, "history.csv");
    if (c.target_exists) {
      ASSERT_TRUE(WriteWholeFile(target, kCsvHeader));
    }
    const std::string leads_to = c.absolute ? target : "../exports" + tag + "/history.csv";
    std::vector<std::string> link_names = {"history.csv"};
    if (c.through_a_second_link) {
      ASSERT_EQ(symlink(leads_to.c_str(), JoinPath(links, "second.csv").c_str()), 0);
      ASSERT_EQ(symlink("second.csv", link.c_str()), 0);
      link_names.push_back("second.csv");
    } else {
      ASSERT_EQ(symlink(leads_to.c_str(), link.c_str()), 0);
    }

    ProgramResult run = RunProgram("plogx", {"--code-page", "437", "-o", link, log_});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.err, "");
    struct stat info;
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link is not replaced";
    char points_to[PATH_MAX] = {};
    EXPECT_GT(readlink(link.c_str(), points_to, sizeof(points_to) - 1), 0);
    EXPECT_EQ(std::string(points_to), c.through_a_second_link ? "second.csv" : leads_to);
    EXPECT_EQ(ReadWholeFile(target), kCsvHeader + kRow);
    EXPECT_EQ(FolderNames(exports), std::vector<std::string>{"history.csv"});
    EXPECT_EQ(FolderNames(links), link_names);
  }
}

// A link into a folder that is not there has nowhere to lead the export: the
// run fails and the link stays, never replaced by a plain file.
TEST_F(PlogxPosixTest, ALinkIntoAMissingFolderStaysALink) {
  const std::string link = File("history.csv");
  ASSERT_EQ(symlink("gone/history.csv", link.c_str()), 0);
  ProgramResult run = RunProgram("plogx", {"--code-page", "437", "-o", link, log_});
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_EQ(run.err, "plogx: cannot write " + link + ": No such file or directory\n");
  struct stat info;
  ASSERT_EQ(lstat(link.c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"history.csv", "play.log"}));
}

// A private export stays private, a shared one shared; a new one gets what the
// umask gives.
TEST_F(PlogxPosixTest, AReplacedExportKeepsItsModeAndOwner) {
  ScopedUmask mask(022);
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
}

// A user who may not give a file away keeps the old export's group where they
// belong to it, so that an export shared through a group stays shared.
TEST_F(PlogxPosixTest, AReplacedExportKeepsTheGroupOfAUserInIt) {
  if (geteuid() != 0) GTEST_SKIP() << "not root: there is no other user to run as";
  // The program and the log must be reachable by the other user.
  ASSERT_EQ(chmod(folder_.c_str(), 0755), 0);
  ASSERT_EQ(chmod(log_.c_str(), 0644), 0);
  const std::string plogx = File("plogx");
  const std::string copy = "cp '" + ProgramPath("plogx") + "' '" + plogx + "'";
  ASSERT_EQ(std::system(copy.c_str()), 0);
  const std::string shared = File("shared"), out = JoinPath(shared, "history.csv");
  ASSERT_EQ(mkdir(shared.c_str(), 0755), 0);
  ASSERT_EQ(chown(shared.c_str(), 65534, 65534), 0);
  ASSERT_TRUE(WriteWholeFile(out, kCsvHeader));
  ASSERT_EQ(chown(out.c_str(), 65534, 4322), 0);
  ASSERT_EQ(chmod(out.c_str(), 0640), 0);
  ProgramResult run =
      RunProgram("/usr/bin/setpriv", {"--reuid=65534", "--regid=65534", "--groups=4322", plogx,
                                      "--code-page", "437", "-o", out, log_});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(ReadWholeFile(out), kCsvHeader + kRow);
  struct stat info;
  ASSERT_EQ(stat(out.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 65534u);
  EXPECT_EQ(info.st_gid, 4322u);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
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
  ScopedVariable locale_name("LC_ALL", nullptr);
  for (const char* locale : {"ar_EG.UTF-8", "fa_IR.UTF-8", "ur_PK"}) {
    SCOPED_TRACE(locale);
    locale_name.Set(locale);
    ProgramResult run = RunProgram("plogx", {log_});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, kCsvHeader + kRow);
    EXPECT_EQ(run.err, "");
  }
  ProgramResult given = RunProgram("plogx", {"--code-page", "720", log_});
  EXPECT_EQ(given.exit_code, 1);
  EXPECT_EQ(given.err, "plogx: code page 720 is not a single-byte code page known here\n");
}

// A standard output that refuses every write ends the run with the system's
// reason, through the writer the three programs share.
TEST_F(PlogxPosixTest, AFullStandardOutputEndsTheRunWithItsReason) {
  const std::string err = File("err.txt");
  EXPECT_EQ(RunWithOutputAppendedTo("plogx", {log_}, "/dev/full", err), 3);
  EXPECT_EQ(ReadWholeFile(err), "plogx: cannot write standard output: No space left on device\n");
}

// A pipe or a device as an input is refused by its name, never opened (a
// FIFO without a writer would hold the open for good).
TEST_F(PlogxPosixTest, APipeOrADeviceAsAnInputIsNoFile) {
  const std::string fifo = File("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& input : {fifo, std::string("/dev/null")}) {
    SCOPED_TRACE(input);
    for (const std::vector<std::string>& inputs : {std::vector{input}, std::vector{log_, input}}) {
      ProgramResult run = RunProgram("plogx", inputs);
      EXPECT_EQ(run.exit_code, 2);
      EXPECT_EQ(run.err, "plogx: cannot read " + input + ": it is not a file\n");
      EXPECT_EQ(run.out, "");
    }
  }
}

// Reads `fd` to its end (or, for a terminal's master side, until the last
// writer has closed), then closes it.
std::string ReadToEnd(int fd) {
  std::string text;
  char buffer[65536];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, got);
  close(fd);
  return text;
}

// Runs plogx on `log` with its standard error on a terminal or a pipe, and
// its standard output a pipe that nobody reads for the first 1.5 s, so that
// the run takes longer than a second whatever the machine's speed.
struct HeldRun {
  int exit_code = -1;
  std::string out;
  std::string err;
};
HeldRun RunHeldBack(const std::string& log, bool err_on_terminal) {
  HeldRun run;
  int err_read = -1, err_write = -1, out[2];
  if (err_on_terminal) {
    struct termios raw;
    cfmakeraw(&raw);
    if (openpty(&err_read, &err_write, nullptr, &raw, nullptr) != 0) return run;
    fcntl(err_read, F_SETFD, FD_CLOEXEC);
    fcntl(err_write, F_SETFD, FD_CLOEXEC);
  } else {
    int err[2];
    if (pipe2(err, O_CLOEXEC) != 0) return run;
    err_read = err[0];
    err_write = err[1];
  }
  if (pipe2(out, O_CLOEXEC) != 0) return run;
  int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
  auto plogx = StartProgramOn("plogx", {log}, nothing, out[1], err_write);
  close(nothing);
  close(out[1]);
  close(err_write);
  // A terminal holds only a few KiB: its side is read all along.
  std::thread err_reader([&] { run.err = ReadToEnd(err_read); });
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  std::thread out_reader([&] { run.out = ReadToEnd(out[0]); });
  if (plogx != nullptr) {
    run.exit_code = plogx->Wait(RunOptions().timeout_ms).value_or(-1);
    plogx.reset();  // killed if it still runs, which ends both readers
  }
  out_reader.join();
  err_reader.join();
  return run;
}

// A page that needs more memory than there is ends the run with code 3 and
// its line, not an abort: the older export stays whole and nothing is left
// beside it.
TEST_F(PlogxPosixTest, ExhaustedMemoryEndsTheRunWithCode3) {
  if (kSanitized)
    GTEST_SKIP() << "the sanitizer's shadow memory cannot live in a small address space";
  constexpr size_t kLimit = 16 << 20;
  const std::string large = File("large.log"), page = File("page.html");
  const std::string out = File("out.txt"), err = File("err.txt");
  std::string titles;  // about 20 MB, each title its own row
  for (int i = 0; i < 100000; ++i) {
    std::string title = std::to_string(i);
    titles += RecordBytes(PackDateTime({2026, 6, 1, 10, 0, 0}),
                          title + std::string(200 - title.size(), '.'));
  }
  ASSERT_TRUE(WriteWholeFile(large, titles));
  ASSERT_EQ(RunWithAddressSpace("plogx", kLimit, {"--format", "html", "-o", page, log_}, out, err),
            0)
      << "the limit leaves room for a small log: " << ReadWholeFile(err).value_or("");
  const std::string old_page = ReadWholeFile(page).value_or("");
  ASSERT_FALSE(old_page.empty());

  EXPECT_EQ(RunWithAddressSpace("plogx", kLimit, {"--format", "html", "-o", page, large}, out, err),
            3);
  EXPECT_EQ(ReadWholeFile(err), "plogx: out of memory\n");
  EXPECT_EQ(ReadWholeFile(page), old_page);
  EXPECT_EQ(FolderNames(),
            (std::vector<std::string>{"err.txt", "large.log", "out.txt", "page.html", "play.log"}));
}

// The new export has no name until it takes FILE's place: plogx killed at any
// moment of its run leaves the older export or the new one, and nothing else.
// The mark of --since-mark moves only after the whole export is in place.
TEST_F(PlogxPosixTest, AKilledExportLeavesNothingBehind) {
  std::string plays;  // about 2 MB: a run of a good part of a second
  for (int i = 0; i < 100000; ++i) {
    plays +=
        RecordBytes(PackDateTime({2026, 6, 1, 10, 0, 0}), "Artist - Title " + std::to_string(i));
  }
  ASSERT_TRUE(WriteWholeFile(log_, plays));
  const std::string out = File("out.csv"), mark = File("mark");
  const std::vector<std::string> arguments = {"--since-mark", mark, "-o", out, log_};
  const std::string kNoListenYet = "plogx mark 1\n";
  ASSERT_TRUE(WriteWholeFile(mark, kNoListenYet));
  ASSERT_EQ(RunProgram("plogx", arguments).exit_code, 0);
  const std::string whole = ReadWholeFile(out).value_or("");
  const std::string moved = ReadWholeFile(mark).value_or("");
  ASSERT_EQ(moved.substr(moved.size() - 19), "same_second 100000\n");
  for (int kill_after_ms : {0, 5, 20, 50, 100, 200}) {
    SCOPED_TRACE(kill_after_ms);
    ASSERT_TRUE(WriteWholeFile(out, kCsvHeader));
    ASSERT_TRUE(WriteWholeFile(mark, kNoListenYet));
    auto plogx = StartProgram("plogx", arguments);
    ASSERT_NE(plogx, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(kill_after_ms));
    plogx->Kill();
    plogx->Wait(RunOptions().timeout_ms);
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"mark", "out.csv", "play.log"}));
    const std::string left = ReadWholeFile(out).value_or("");
    EXPECT_TRUE(left == kCsvHeader || left == whole) << left.size() << " bytes";
    const std::string left_mark = ReadWholeFile(mark).value_or("");
    EXPECT_TRUE(left_mark == kNoListenYet || (left_mark == moved && left == whole)) << left_mark;
  }
}

TEST_F(PlogxPosixTest, ARunOfMoreThanASecondShowsItsProgressOnlyOnATerminal) {
  // 100,000 plays make some 7 MB of CSV, far more than a pipe holds.
  std::string bytes;
  const uint32_t stamp = PackDateTime({2026, 6, 1, 10, 0, 0});
  for (int i = 0; i < 100000; ++i) {
    bytes += RecordBytes(stamp, "Artist - Title " + std::to_string(i % 97));
  }
  ASSERT_TRUE(WriteWholeFile(log_, bytes));

  HeldRun on_terminal = RunHeldBack(log_, true);
  EXPECT_EQ(on_terminal.exit_code, 0);
  EXPECT_EQ(std::count(on_terminal.out.begin(), on_terminal.out.end(), '\n'), 100001);
  // Each new figure rewrites the line; at the end the line is blanked.
  std::string err = on_terminal.err;
  for (size_t at; (at = err.find(log_)) != std::string::npos;) err.replace(at, log_.size(), "LOG");
  const std::regex shown("(\rplogx: reading LOG: [0-9]{1,2}%)+\r +\r");
  EXPECT_TRUE(std::regex_match(err, shown)) << on_terminal.err;

  HeldRun on_pipe = RunHeldBack(log_, false);
  EXPECT_EQ(on_pipe.exit_code, 0);
  EXPECT_EQ(on_pipe.out, on_terminal.out);
  EXPECT_EQ(on_pipe.err, "");
}

// A title's escape codes never reach a terminal: there each control
// character is a blank; a pipe gets the title as stored.
TEST_F(PlogxPosixTest, ATitlesControlCharactersReachNoTerminal) {
  const uint32_t stamp = PackDateTime({2026, 6, 1, 10, 0, 0});
  ASSERT_TRUE(WriteWholeFile(log_, RecordBytes(stamp,
                                               "a\x1B]0;x\x07"
                                               "b\x1B[2J")));
  struct termios raw;
  cfmakeraw(&raw);
  int terminal_read = -1, terminal_write = -1;
  ASSERT_EQ(openpty(&terminal_read, &terminal_write, nullptr, &raw, nullptr), 0);
  fcntl(terminal_read, F_SETFD, FD_CLOEXEC);
  fcntl(terminal_write, F_SETFD, FD_CLOEXEC);
  int nothing = open("/dev/null", O_RDWR | O_CLOEXEC);
  auto plogx = StartProgramOn("plogx", {log_}, nothing, terminal_write, nothing);
  close(nothing);
  close(terminal_write);
  std::string shown = ReadToEnd(terminal_read);
  ASSERT_NE(plogx, nullptr);
  EXPECT_EQ(plogx->Wait(RunOptions().timeout_ms), 0);
  EXPECT_NE(shown.find(",a ]0;x b [2J,"), std::string::npos) << shown;
  for (char byte : shown) {
    EXPECT_TRUE(byte == '\r' || byte == '\n' || static_cast<unsigned char>(byte) >= 0x20)
        << "control byte " << int(byte) << " in " << shown;
  }
  ProgramResult piped = RunProgram("plogx", {log_});
  EXPECT_EQ(piped.exit_code, 0);
  EXPECT_NE(piped.out.find(",a\x1B]0;x\x07"
                           "b\x1B[2J,"),
            std::string::npos)
      << piped.out;
}

}  // namespace

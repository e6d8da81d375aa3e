// Cases of plogds that only Linux offers: --version, a full device as the
// report, a FIFO as the log, a symbolic link, an address space too small for
// the log, keyboard signals during a run and a broken standard output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/e2e/plogds_test_support.h"
#include "tests/support/play_log_bytes.h"
#include "tests/support/program_run_posix.h"
#include "tests/support/temp_folder_test.h"

namespace {

constexpr PackedDateTime kStamp = 0x28810000;  // 2000-04-01

class PlogdsPosixTest : public TempFolderTest {
 protected:
  // A log of `count` distinct titles of `length` bytes, each played once.
  std::string DistinctTitles(int count, size_t length) {
    std::string log;
    for (int i = 0; i < count; ++i) {
      std::string title = std::to_string(i);
      log += RecordBytes(kStamp, title + std::string(length - title.size(), '.'));
    }
    return log;
  }
};

TEST(PlogdsVersionTest, VersionAloneIsTheVersionLineAndCode0) {
  ProgramResult run = RunProgram("plogds", {"--version"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "plogds 1.0\n");
  EXPECT_EQ(run.err, "");
}

TEST_F(PlogdsPosixTest, FullDeviceAsReportIsAFailedWrite) {
  const std::string log = File("play.log");
  ASSERT_TRUE(WriteWholeFile(log, RecordBytes(kStamp, "title")));
  PlogdsRun run = RunPlogds({log, "/dev/full", "5", "2147483647"});
  EXPECT_EQ(run.exit_code, 253);
  EXPECT_EQ(run.out, kPlogdsLoading + "writing top...\r\nunable to write /dev/full");
}

// A FIFO as the log would hold plogds in its open past every signal.
TEST_F(PlogdsPosixTest, AFifoOrADeviceIsNoLog) {
  const std::string fifo = File("log.pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& log : {fifo, std::string("/dev/null")}) {
    SCOPED_TRACE(log);
    RunOptions options;
    options.timeout_ms = 10000;
    ProgramResult run = RunProgram("plogds", {log, File("top.txt"), "5", "5"}, options);
    EXPECT_EQ(run.exit_code, 254);
    EXPECT_EQ(run.out, kPlogdsBanner + "unable to open " + log);
  }
  EXPECT_FALSE(ReadWholeFile(File("top.txt")).has_value());
}

TEST_F(PlogdsPosixTest, ASymbolicLinkToTheLogIsNoReport) {
  const std::string log = File("play.log"), link = File("top.txt");
  ASSERT_TRUE(WriteWholeFile(log, ""));
  ASSERT_EQ(symlink(log.c_str(), link.c_str()), 0);
  PlogdsRun run = RunPlogds({log, link, "5", "5"});
  EXPECT_EQ(run.exit_code, 253);
  EXPECT_EQ(run.out, kPlogdsLoading + "unable to create " + link);
  EXPECT_EQ(ReadWholeFile(log), "") << "an empty log stays an empty log";
}

// `plogds big.log r.txt 10 0 | head -n1`: the reader of the output is gone
// before the run ends, which must not cost the report.
TEST_F(PlogdsPosixTest, ABrokenStandardOutputLosesNoReport) {
  const std::string log = File("play.log"), report = File("top.txt");
  ASSERT_TRUE(WriteWholeFile(log, RecordBytes(kStamp, "title")));
  int output[2];
  ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
  close(output[0]);  // no reader: every write to it breaks
  int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
  auto plogds =
      StartProgramOn("plogds", {log, report, "5", "2147483647"}, nothing, output[1], STDERR_FILENO);
  close(nothing);
  close(output[1]);
  ASSERT_NE(plogds, nullptr);
  EXPECT_EQ(plogds->Wait(RunOptions().timeout_ms), 0) << "128 + 13: ended by SIGPIPE";
  EXPECT_EQ(ReadWholeFile(report).value_or("").size(), 160u + 79u);
}

TEST_F(PlogdsPosixTest, ExhaustedHeapEndsTheRunWithCode203) {
  if (kSanitized)
    GTEST_SKIP() << "the sanitizer's shadow memory cannot live in a small address space";
  constexpr rlim_t kLimit = 12 << 20;
  const std::string small = File("small.log"), large = File("large.log");
  const std::string out = File("out.txt"), err = File("err.txt"), report = File("top.txt");
  ASSERT_TRUE(WriteWholeFile(small, DistinctTitles(10, 200)));
  // About 10 MB of titles, which the table copies.
  ASSERT_TRUE(WriteWholeFile(large, DistinctTitles(50000, 200)));

  ASSERT_EQ(RunWithAddressSpace("plogds", kLimit, {small, report, "5", "2147483647"}, out, err), 0)
      << "the limit leaves room for a small log";
  EXPECT_EQ(ReadWholeFile(out), kPlogdsBanner + kPlogdsComplete);

  ASSERT_TRUE(WriteWholeFile(report, "the old top list"));
  EXPECT_EQ(RunWithAddressSpace("plogds", kLimit, {large, report, "5", "2147483647"}, out, err),
            203);
  EXPECT_EQ(ReadWholeFile(err).value_or("").substr(0, 17), "Runtime error 203");
  EXPECT_EQ(ReadWholeFile(out), kPlogdsBanner + "loading binary information...\r\n");
  EXPECT_EQ(ReadWholeFile(report), "the old top list");
}

// The report is a pipe whose reader waits: plogds is caught while it writes,
// gets SIGINT and SIGQUIT, and still ends its run normally.
TEST_F(PlogdsPosixTest, KeyboardSignalsDoNotStopARun) {
  const std::string log = File("play.log"), fifo = File("top.pipe");
  constexpr int kTitles = 3000;  // a report far larger than a pipe holds
  ASSERT_TRUE(WriteWholeFile(log, DistinctTitles(kTitles, 10)));
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  auto plogds = StartProgram("plogds", {log, fifo, std::to_string(kTitles), "2147483647"});
  ASSERT_NE(plogds, nullptr);

  struct pollfd ready = {reader, POLLIN, 0};
  ASSERT_EQ(poll(&ready, 1, 30000), 1) << "plogds never wrote its report";
  // The pipe is full and not read: plogds waits inside a write.
  usleep(100 * 1000);
  ASSERT_EQ(kill(static_cast<pid_t>(plogds->Id()), SIGINT), 0);
  ASSERT_EQ(kill(static_cast<pid_t>(plogds->Id()), SIGQUIT), 0);
  EXPECT_FALSE(plogds->Wait(200).has_value()) << "plogds ended before the pipe was read";

  std::string bytes;
  char chunk[4096];
  for (;;) {
    struct pollfd more = {reader, POLLIN, 0};
    if (poll(&more, 1, 30000) != 1) break;
    ssize_t got = read(reader, chunk, sizeof chunk);
    if (got <= 0) break;  // every writer has closed it
    bytes.append(chunk, static_cast<size_t>(got));
  }
  close(reader);
  EXPECT_EQ(plogds->Wait(30000), 0);
  EXPECT_EQ(bytes.size(), 160u + kTitles * 79u);
  EXPECT_EQ(bytes.substr(0, kReportHeaderBlock.size()), kReportHeaderBlock);
}

}  // namespace

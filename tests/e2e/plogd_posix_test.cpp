// What only the Linux recorder does: the control signals, the stop socket in a
// private runtime folder with the user check of each datagram, sampling held
// through a flood of datagrams, the X11 window below a window manager's frames
// with the window text of older clients, silence when the X server refuses
// it, no socket kept from a lost X server, a standard error that nobody
// reads, and a symbolic link between the two files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/plogd_test_support.h"
#include "tests/support/program_run_posix.h"
#include "tests/support/scoped_variable.h"

namespace {

// The recorders' socket in this test program's runtime folder.
std::string StopSocket() { return JoinPath(std::getenv("XDG_RUNTIME_DIR"), "plogd.sock"); }

// Keeps sending datagrams that are no stop signal to the recorder's socket,
// from this user, as fast as the recorder's queue takes them, until destroyed.
class MalformedFlood {
 public:
  explicit MalformedFlood(int senders) {
    for (int i = 0; i < senders; ++i) senders_.emplace_back([this, i] { Send(i); });
  }
  ~MalformedFlood() {
    stop_ = true;
    for (std::thread& sender : senders_) sender.join();
  }
  long Sent() const { return sent_; }

 private:
  void Send(int which) {
    // Empty, too long, and one byte that is not the signal byte.
    static const std::string kDatagrams[] = {"", std::string(2, '\x01'), std::string(1, '\0'),
                                             std::string(1, '\x02'), std::string(300, '\x01')};
    const std::string& datagram = kDatagrams[which % std::size(kDatagrams)];
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, StopSocket().c_str(), sizeof(address.sun_path) - 1);
    // A short limit on each send, so that the flood ends when asked.
    timeval limit = {0, 50000};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
    bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    // In batches, so that the queue fills faster than the recorder reads it.
    iovec data = {const_cast<char*>(datagram.data()), datagram.size()};
    mmsghdr batch[64] = {};
    for (mmsghdr& message : batch) {
      message.msg_hdr.msg_iov = &data;
      message.msg_hdr.msg_iovlen = 1;
    }
    while (connected && !stop_) {
      int sent = sendmmsg(fd, batch, 64, MSG_NOSIGNAL);
      if (sent > 0) sent_ += sent;
    }
    close(fd);
  }

  std::atomic<bool> stop_{false};
  std::atomic<long> sent_{0};
  std::vector<std::thread> senders_;
};

// An X server that refuses every client with a reason, which the X libraries
// print on standard error unless kept from it.
class RefusingXServer {
 public:
  RefusingXServer() {
    mkdir("/tmp/.X11-unix", 01777);
    for (number_ = 600; number_ < 700; ++number_) {
      path_ = "/tmp/.X11-unix/X" + std::to_string(number_);
      if (access(path_.c_str(), F_OK) != 0) break;
    }
    listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path_.c_str(), sizeof(address.sun_path) - 1);
    bool listening = bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                     listen(listener_, 8) == 0;
    EXPECT_TRUE(listening) << path_;
    server_ = std::thread([this] { Serve(); });
  }
  ~RefusingXServer() {
    stop_ = true;
    server_.join();
    close(listener_);
    unlink(path_.c_str());
  }
  std::string Display() const { return ":" + std::to_string(number_); }
  // The clients it has taken so far, each one attempt to reach it.
  int Served() const { return served_; }

 private:
  void Serve() {
    // Failed, the reason's length, protocol 11.0, then the reason in 4-byte
    // units.
    static const char kReason[] = "refused by the test";
    static_assert(sizeof(kReason) == 20);
    char reply[8 + 20] = {0, static_cast<char>(sizeof(kReason) - 1), 11, 0, 0, 0, 5, 0};
    std::memcpy(reply + 8, kReason, sizeof(kReason));
    while (!stop_) {
      pollfd waiting = {listener_, POLLIN, 0};
      if (poll(&waiting, 1, 50) <= 0) continue;
      int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      ++served_;
      char request[1024];
      if (read(client, request, sizeof(request)) > 0) write(client, reply, sizeof(reply));
      close(client);
    }
  }

  int number_ = 0;
  std::string path_;
  int listener_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<int> served_{0};
  std::thread server_;
};

// An Xvfb of the test's own on a display number that nobody uses, which can
// be ended and started again on that number.
class OwnXServer {
 public:
  OwnXServer() {
    for (number_ = 700; number_ < 800; ++number_) {
      if (access(Socket().c_str(), F_OK) != 0 &&
          access(("/tmp/.X" + std::to_string(number_) + "-lock").c_str(), F_OK) != 0) {
        break;
      }
    }
  }
  ~OwnXServer() { Stop(); }
  std::string Display() const { return ":" + std::to_string(number_); }

  // True once the server takes connections.
  bool Start() {
    server_ = StartProgram("/usr/bin/Xvfb", {Display(), "-nolisten", "tcp"});
    if (server_ == nullptr) return false;
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, Socket().c_str(), sizeof(address.sun_path) - 1);
    for (int attempt = 0; attempt < 200; ++attempt) {
      int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      bool up = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
      close(fd);
      if (up) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  void Stop() {
    if (server_ == nullptr) return;
    kill(static_cast<pid_t>(server_->Id()), SIGTERM);
    server_->Wait(kOutcomeMs);
    server_.reset();
  }

 private:
  std::string Socket() const { return "/tmp/.X11-unix/X" + std::to_string(number_); }
  int number_ = 0;
  std::unique_ptr<RunningProgram> server_;
};

// The descriptors that process `pid` holds open.
int OpenDescriptors(long pid) {
  int count = 0;
  std::error_code error;
  for (const auto& entry :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    (void)entry;
    ++count;
  }
  return error ? -1 : count;
}

// The descriptors that `pid` holds once a moment's file (a line being
// replaced, a connection being made) is closed again: the fewest of a few
// looks. A descriptor left open stays in every look.
int SettledDescriptors(long pid) {
  int fewest = OpenDescriptors(pid);
  for (int look = 0; look < 5; ++look) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    fewest = std::min(fewest, OpenDescriptors(pid));
  }
  return fewest;
}

class PlogdPosixTest : public PlogdFolderTest {};

// The server's refusal, which the X library would print at every attempt, is
// told once, in the recorder's own words.
TEST_F(PlogdPosixTest, RefusingXServerIsToldOnceInTheRecordersWords) {
  RefusingXServer server;
  ScopedVariable display("DISPLAY", server.Display().c_str());
  BackgroundRecorder recorder({np_, "<", ">", "none"});
  // No window: argument 4's line, written after the first step's refusal;
  // then at least one more attempt to reach the server.
  EXPECT_SHOWN(np_, "none\r\n");
  const int first_step = server.Served();
  EXPECT_TRUE(Await([&] { return server.Served() > first_step; }))
      << "the recorder never tried the server again";
  const ProgramResult& result = recorder.Stop();
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
  const std::string kNoDisplay =
      "plogd: no X display can be reached; player windows are not seen\n";
  EXPECT_EQ(result.err.substr(0, kNoDisplay.size()), kNoDisplay);
  EXPECT_EQ(result.err.find(kNoDisplay, 1), std::string::npos) << result.err;
  EXPECT_TRUE(!result.err.empty() && result.err.back() == '\n')
      << "a line cut short: " << result.err;
  for (const std::string& line : Lines(result.err)) {
    EXPECT_EQ(line.substr(0, 7), "plogd: ") << result.err;
  }
}

// Each time the X server goes away the recorder gives its connection up and
// later makes a new one: the old one's socket is closed, not left behind.
TEST_F(PlogdPosixTest, ALostXServerLeavesNoConnectionOpen) {
  if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "no Xvfb to end and start again";
  OwnXServer server;
  ScopedVariable display("DISPLAY", server.Display().c_str());
  ScopedVariable source("PLOGD_SOURCE", "window");
  ASSERT_TRUE(server.Start());
  auto recorder = StartProgram("plogd", {np_, "<", ">", "idle"});
  std::vector<int> held;
  for (int round = 1; round <= 3 && recorder != nullptr; ++round) {
    SCOPED_TRACE(round);
    if (round > 1) {
      ASSERT_TRUE(server.Start());
    }
    {
      StandInPlayer player;
      const std::string title = "Title " + std::to_string(round);
      player.Show("1. " + title + " - Winamp");
      EXPECT_SHOWN(np_, "<" + title + ">\r\n");
      held.push_back(SettledDescriptors(recorder->Id()));
    }
    server.Stop();
    EXPECT_SHOWN(np_, "idle\r\n");
  }
  ASSERT_NE(recorder, nullptr);
  EXPECT_EQ(RunProgram("plogd", {"/U"}).exit_code, 254);
  EXPECT_EQ(recorder->Wait(kOutcomeMs), 0);
  ASSERT_EQ(held.size(), 3u);
  EXPECT_GT(held[0], 0);
  EXPECT_EQ(held[1], held[0]);
  EXPECT_EQ(held[2], held[0]);
}

TEST_F(PlogdPosixTest, OldClientsWindowInFramesAndSigtermStops) {
  ASSERT_TRUE(HasDisplay()) << "DISPLAY is not set: the player's window needs an X display";
  // WM_NAME alone, in ISO 8859-1, as an older client sets it; inside the
  // frames of a reparenting window manager.
  StandInPlayer player({"--wm-name-only", "--framed"});
  player.Show("1. Fran\xE7oise - Winamp");
  auto recorder = StartProgram("plogd", {np_, "'", "'", "quiet", log_});
  ASSERT_NE(recorder, nullptr);
  EXPECT_SHOWN(np_, "'Fran\x87oise'\r\n");
  player.Show("2. Next - Winamp");
  EXPECT_SHOWN(np_, "'Next'\r\n");
  ASSERT_EQ(kill(static_cast<pid_t>(recorder->Id()), SIGTERM), 0);
  EXPECT_EQ(recorder->Wait(kOutcomeMs), 0);
  EXPECT_EQ(Shown(np_), "quiet\r\n");
  EXPECT_EQ(Titles(ReadRecords(log_)), (std::vector<std::string>{"Fran\x87oise", "Next"}));
}

TEST_F(PlogdPosixTest, StopFromAnotherUserIsIgnored) {
  if (geteuid() != 0) GTEST_SKIP() << "not root: there is no other user to send from";
  auto recorder = StartProgram("plogd", {np_, "<", ">", "idle"});
  ASSERT_NE(recorder, nullptr);
  EXPECT_SHOWN(np_, "idle\r\n");
  // The sender must be readable by the other user.
  ASSERT_EQ(chmod(folder_.c_str(), 0755), 0);
  std::string sender = JoinPath(folder_, "send_stop_datagram");
  std::string copy = "cp '" + ProgramPath("send_stop_datagram") + "' '" + sender + "'";
  ASSERT_EQ(std::system(copy.c_str()), 0);
  // The user cannot reach the socket in the private folder at all...
  ProgramResult as_other = RunProgram("/usr/bin/setpriv", {"--reuid=65534", "--regid=65534",
                                                           "--clear-groups", sender, StopSocket()});
  EXPECT_EQ(as_other.exit_code, 1) << as_other.err;
  EXPECT_EQ(as_other.err.rfind("send_stop_datagram: cannot reach " + StopSocket() + ": ", 0), 0)
      << as_other.err;
  // ...and a socket connected for them sends a datagram that does not count.
  std::string handed = "'" + sender + "' '" + StopSocket() + "' 65534";
  EXPECT_EQ(std::system(handed.c_str()), 0) << handed;
  // Two steps' time: the recorder must still be running.
  EXPECT_EQ(recorder->Wait(2500), std::nullopt);
  std::string own = "'" + sender + "' '" + StopSocket() + "'";
  EXPECT_EQ(std::system(own.c_str()), 0) << own;
  EXPECT_EQ(recorder->Wait(kOutcomeMs), 0);
}

// Every play is recorded while datagrams that are no stop signal pour in, and
// a SIGTERM in the middle of them still ends the recorder in order.
TEST_F(PlogdPosixTest, FloodOfMalformedDatagramsNeitherHoldsSamplingNorLosesSigterm) {
  ASSERT_TRUE(HasDisplay()) << "DISPLAY is not set: the player's window needs an X display";
  StandInPlayer player;
  auto recorder = StartProgram("plogd", {np_, "<", ">", "idle", log_});
  ASSERT_NE(recorder, nullptr);
  EXPECT_SHOWN(np_, "idle\r\n");
  const std::vector<std::string> kTitles = {"One", "Two", "Three", "Four", "Five"};
  {
    MalformedFlood flood(8);
    for (size_t i = 0; i < kTitles.size(); ++i) {
      player.Show(std::to_string(i + 1) + ". " + kTitles[i] + " - Winamp");
      EXPECT_SHOWN(np_, "<" + kTitles[i] + ">\r\n");
    }
    ASSERT_EQ(kill(static_cast<pid_t>(recorder->Id()), SIGTERM), 0);
    EXPECT_EQ(recorder->Wait(kOutcomeMs), 0);
    EXPECT_GT(flood.Sent(), 0) << "the flood never reached the recorder";
  }
  EXPECT_EQ(Shown(np_), "idle\r\n");
  EXPECT_EQ(Titles(ReadRecords(log_)), kTitles);
}

// Standard error a pipe whose reader is gone, as in `plogd ... 2>&1 | logger`
// once logger has ended, and no X display: the first step's line about the
// display goes nowhere, and the recorder runs on and stops in order.
TEST_F(PlogdPosixTest, StandardErrorThatNobodyReadsLeavesTheRecorderRunning) {
  ScopedVariable display("DISPLAY", nullptr);
  ScopedVariable source("PLOGD_SOURCE", "window");
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
  close(ends[0]);
  int nothing = open("/dev/null", O_RDWR | O_CLOEXEC);
  auto recorder = StartProgramOn("plogd", {np_, "<", ">", "idle"}, nothing, nothing, ends[1]);
  close(nothing);
  close(ends[1]);
  ASSERT_NE(recorder, nullptr);

  // Written after the first step's line about the display.
  EXPECT_SHOWN(np_, "idle\r\n");
  EXPECT_EQ(RunProgram("plogd", {"/U"}).exit_code, 254);
  EXPECT_EQ(recorder->Wait(kOutcomeMs), 0) << "128 + 13: ended by SIGPIPE";
  EXPECT_EQ(Shown(np_), "idle\r\n");
}

// A runtime folder that is not the user's alone: the recorder creates no
// stop socket there, runs no step, tells why and ends with 253.
// A symbolic link between two names not made yet would have the first line
// make the play log, which every later change empties: the start is refused
// and neither file is made.
TEST_F(PlogdPosixTest, ALinkToAPlayLogNotMadeYetEndsTheStart) {
  struct Case {
    const char* name;
    std::string link;
    const char* leads_to;
  };
  const Case kCases[] = {{"the now-playing file leads to the log", np_, "play.log"},
                         {"the log leads to the now-playing file", log_, "np.txt"}};
  RunOptions options;
  options.timeout_ms = 5000;  // a recorder that started would run on
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(symlink(c.leads_to, c.link.c_str()), 0);
    ProgramResult result = RunProgram("plogd", {np_, "<", ">", "idle", log_}, options);
    EXPECT_EQ(result.exit_code, 255);
    EXPECT_NE(access(np_.c_str(), F_OK), 0) << "the link leads to nothing still";
    EXPECT_NE(access(log_.c_str(), F_OK), 0);
    ASSERT_EQ(unlink(c.link.c_str()), 0);
  }
}

// A runtime folder whose path is longer than a socket address holds: the
// recorder runs with its stop socket there, and a stop finds it.
TEST_F(PlogdPosixTest, ARuntimeFolderOfALongNameHoldsTheStopSocket) {
  const std::string runtime = JoinPath(folder_, std::string(200, 'r'));
  ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
  const std::string socket = JoinPath(runtime, "plogd.sock");
  ScopedVariable runtime_folder("XDG_RUNTIME_DIR", runtime.c_str());
  auto recorder = StartProgram("plogd", {np_, "<", ">", "idle"});
  ASSERT_NE(recorder, nullptr);
  EXPECT_SHOWN(np_, "idle\r\n");
  EXPECT_EQ(access(socket.c_str(), F_OK), 0);
  EXPECT_EQ(RunProgram("plogd", {"/U"}).exit_code, 254);
  EXPECT_EQ(recorder->Wait(kOutcomeMs), 0);
  EXPECT_NE(access(socket.c_str(), F_OK), 0) << "the socket goes with the recorder";
}

TEST_F(PlogdPosixTest, RuntimeFolderOpenToOthersIsRefused) {
  ASSERT_EQ(chmod(folder_.c_str(), 0755), 0);
  std::string own_runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string linked = JoinPath(folder_, "link");
  ASSERT_EQ(symlink(own_runtime.c_str(), linked.c_str()), 0);
  struct Case {
    const char* name;
    std::string runtime;
    const char* fault;
  };
  const Case kCases[] = {{"open to others", folder_, "lets other users in"},
                         {"a link to a private folder", linked, "is a symbolic link"}};
  RunOptions options;
  options.timeout_ms = 5000;  // a recorder that started would run on
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ProgramResult result, stop;
    {
      ScopedVariable runtime("XDG_RUNTIME_DIR", c.runtime.c_str());
      result = RunProgram("plogd", {np_, "<", ">", "idle"}, options);
      stop = RunProgram("plogd", {"/U"});
    }
    EXPECT_EQ(result.exit_code, 253);
    EXPECT_EQ(result.err, "plogd: the stop socket's folder " + c.runtime + " " + c.fault + "\n");
    EXPECT_EQ(stop.exit_code, 252);
    EXPECT_FALSE(ReadWholeFile(np_).has_value());
    EXPECT_NE(access(JoinPath(c.runtime, "plogd.sock").c_str(), F_OK), 0);
  }
}

}  // namespace

// A recorder of the same user that does not meet the running one (another
// runtime folder, as a start from cron and one from a service may have) and
// names the log by another name: it ends at once and appends nothing.
TEST_F(PlogdPosixTest, ASecondRecorderOfTheSameLogEndsAtOnce) {
  ASSERT_TRUE(HasDisplay()) << "DISPLAY is not set: the player's window needs an X display";
  StandInPlayer player;
  player.Show("1. One - Winamp");
  auto recorder = StartProgram("plogd", {np_, "<", ">", "idle", log_});
  ASSERT_NE(recorder, nullptr);
  ASSERT_TRUE(AwaitTitles(log_, {"One"}));
  const std::string other_log = File("other.log");
  ASSERT_EQ(link(log_.c_str(), other_log.c_str()), 0);
  const std::string other_runtime = MakeTempFolder();
  ASSERT_FALSE(other_runtime.empty());
  ASSERT_EQ(chmod(other_runtime.c_str(), 0700), 0);
  RunOptions options;
  options.timeout_ms = 5000;  // a recorder that started would run on
  ProgramResult second;
  {
    ScopedVariable runtime("XDG_RUNTIME_DIR", other_runtime.c_str());
    second = RunProgram("plogd", {File("np2.txt"), "[", "]", "idle", other_log}, options);
  }
  EXPECT_EQ(second.exit_code, 253);
  EXPECT_EQ(second.err,
            "plogd: another recorder appends to the play log " + other_log + "; this one ends\n");
  EXPECT_FALSE(ReadWholeFile(File("np2.txt")).has_value());
  player.Show("2. Two - Winamp");
  EXPECT_TRUE(AwaitTitles(log_, {"One", "Two"}));
  ASSERT_EQ(kill(static_cast<pid_t>(recorder->Id()), SIGTERM), 0);
  EXPECT_EQ(recorder->Wait(kOutcomeMs), 0);
  EXPECT_EQ(Titles(ReadRecords(log_)), (std::vector<std::string>{"One", "Two"}));
}

// A player under Wine with many windows of its program above its main one,
// none of them mapped or with a title: the main one is still found.
TEST_F(PlogdPosixTest, ManyTitleLessWindowsOfAWinePlayerHideNotItsTitle) {
  ASSERT_TRUE(HasDisplay()) << "DISPLAY is not set: the player's window needs an X display";
  StandInPlayer player({"--class", "winamp.exe", "--helpers", "20"});
  player.Show("1. Hidden No More - Winamp");
  auto recorder = StartProgram("plogd", {np_, "<", ">", "idle", log_});
  ASSERT_NE(recorder, nullptr);
  EXPECT_SHOWN(np_, "<Hidden No More>\r\n");
  ASSERT_EQ(kill(static_cast<pid_t>(recorder->Id()), SIGTERM), 0);
  EXPECT_EQ(recorder->Wait(kOutcomeMs), 0);
  EXPECT_EQ(Titles(ReadRecords(log_)), (std::vector<std::string>{"Hidden No More"}));
}

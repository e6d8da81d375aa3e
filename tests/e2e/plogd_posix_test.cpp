// What only the Linux recorder does: the control signals, the user check of
// the stop datagram, the X11 window below a window manager's frames with the
// window text of older clients, and silence when the X server refuses it.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "tests/e2e/plogd_test_support.h"

namespace {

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

 private:
  void Serve() {
    // Failed, the reason's length, protocol 11.0, then the reason in 4-byte units.
    static const char kReason[] = "refused by the test";
    static_assert(sizeof(kReason) == 20);
    char reply[8 + 20] = {0, static_cast<char>(sizeof(kReason) - 1), 11, 0, 0, 0, 5, 0};
    std::memcpy(reply + 8, kReason, sizeof(kReason));
    while (!stop_) {
      pollfd waiting = {listener_, POLLIN, 0};
      if (poll(&waiting, 1, 50) <= 0) continue;
      int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      char request[1024];
      if (read(client, request, sizeof(request)) > 0) write(client, reply, sizeof(reply));
      close(client);
    }
  }

  int number_ = 0;
  std::string path_;
  int listener_ = -1;
  std::atomic<bool> stop_{false};
  std::thread server_;
};

TEST(PlogdPosixTest, RefusingXServerLeavesTheRecorderSilent) {
  IsolateStopEvents();
  std::string folder = MakeTempFolder();
  const std::string np = JoinPath(folder, "np.txt");
  RefusingXServer server;
  std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  setenv("DISPLAY", server.Display().c_str(), 1);
  ProgramResult result;
  std::thread recorder([&] { result = RunProgram("plogd", {np, "<", ">", "none"}); });
  // No window: argument 4's line; then one more attempt to reach the server.
  EXPECT_SHOWN(np, "none\r\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  EXPECT_EQ(RunProgram("plogd", {"/U"}).exit_code, 254);
  recorder.join();
  setenv("DISPLAY", display.c_str(), 1);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
}

TEST(PlogdPosixTest, StopDatagramFromAnotherUserIsIgnoredAndSigtermStops) {
  ASSERT_TRUE(HasDisplay()) << "DISPLAY is not set: the player's window needs an X display";
  IsolateStopEvents();
  std::string folder = MakeTempFolder();
  const std::string np = JoinPath(folder, "np.txt"), log = JoinPath(folder, "play.log");
  // WM_NAME alone, in ISO 8859-1, as an older client sets it; inside the
  // frames of a reparenting window manager.
  StandInPlayer player({"--wm-name-only", "--framed"});
  player.Show("1. Fran\xE7oise - Winamp");
  auto recorder = StartProgram("plogd", {np, "'", "'", "quiet", log});
  ASSERT_NE(recorder, nullptr);
  EXPECT_SHOWN(np, "'Fran\x87oise'\r\n");

  if (geteuid() == 0) {
    // Another user sends the stop datagram to this user's recorder; the
    // sender must be readable by that user.
    chmod(folder.c_str(), 0755);
    std::string sender = JoinPath(folder, "send_stop_datagram");
    std::string copy = "cp '" + ProgramPath("send_stop_datagram") + "' '" + sender + "'";
    ASSERT_EQ(std::system(copy.c_str()), 0);
    std::string send = "setpriv --reuid=65534 --regid=65534 --clear-groups '" + sender + "' " +
                       std::to_string(getuid());
    EXPECT_EQ(std::system(send.c_str()), 0) << send;
    // Two steps' time: the recorder must still be running.
    EXPECT_EQ(recorder->Wait(2500), std::nullopt);
  } else {
    std::cout << "not root: the stop datagram from another user is not tried\n";
  }

  player.Show("2. Next - Winamp");
  EXPECT_SHOWN(np, "'Next'\r\n");
  ASSERT_EQ(kill(static_cast<pid_t>(recorder->Id()), SIGTERM), 0);
  EXPECT_EQ(recorder->Wait(kOutcomeMs), 0);
  EXPECT_EQ(Shown(np), "quiet\r\n");
  EXPECT_EQ(Titles(ReadRecords(log)), (std::vector<std::string>{"Fran\x87oise", "Next"}));
}

}  // namespace

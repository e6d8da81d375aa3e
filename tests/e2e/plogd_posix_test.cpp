// What only the Linux recorder does: the control signals and the user check of
// the stop datagram, and the X11 window below a window manager's frames with
// the window text of older clients.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/e2e/plogd_test_support.h"

namespace {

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

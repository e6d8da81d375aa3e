// The Linux recorder and a Windows player run under Wine: the Win32 stand-in
// player, as winamp.exe, on the test's X server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/plogd_test_support.h"

namespace {

class PlogdWinePlayerTest : public PlogdFolderTest {};

TEST_F(PlogdWinePlayerTest, RecordsTheTitlesOfAPlayerUnderWine) {
  ASSERT_TRUE(HasDisplay()) << "DISPLAY is not set: the player's window needs an X display";
  // The locale, whose name Wine's ANSI page and the recorder's pair follow, is
  // CTest's (plogd.cmake).
  unsetenv("PLOGD_SOURCE");
  const std::string player_file = File("winamp.exe");
  ASSERT_TRUE(WriteWholeFile(player_file, ReadWholeFile(PLOG_WIN32_STAND_IN).value_or("")));
  const std::vector<std::string> wine = {"--prefix", PLOG_WINE_PREFIX, player_file};

  auto recorder = StartProgram("plogd", {np_, "Now: ", " *", "idle", log_});
  ASSERT_NE(recorder, nullptr);
  EXPECT_SHOWN(np_, "idle\r\n");

  // The player's main window, and above it one of its other windows, whose
  // text is no title; Wine's own helper window carries the same class.
  auto player = StartProgram(PLOG_WINE_RUN, wine);
  ASSERT_NE(player, nullptr);
  player->WriteInput("1. Wine Artist - Song - Winamp\r\n");
  // The first start of Wine in a new prefix takes its time.
  EXPECT_TRUE(AwaitContents(np_, "Now: Wine Artist - Song *\r\n", 90000))
      << "now-playing file holds: " << Shown(np_);
  auto playlist = StartProgram(PLOG_WINE_RUN, wine);
  ASSERT_NE(playlist, nullptr);
  playlist->WriteInput("Winamp Playlist Editor\r\n");
  player->WriteInput("2. Caf\xE9 - Winamp\r\n");
  EXPECT_SHOWN(np_, "Now: Caf\x82 *\r\n");
  player->WriteInput("2. Caf\xE9 - Winamp [Paused]\r\n");
  EXPECT_SHOWN(np_, "idle\r\n");
  player->WriteInput("2. Caf\xE9 - Winamp\r\n");
  EXPECT_SHOWN(np_, "Now: Caf\x82 *\r\n");
  player->WriteInput("\r\n");
  EXPECT_SHOWN(np_, "idle\r\n");

  EXPECT_EQ(RunProgram("plogd", {"/U"}).exit_code, 254);
  EXPECT_EQ(recorder->Wait(kOutcomeMs), std::optional<int>(0));
  EXPECT_EQ(Titles(ReadRecords(log_)),
            (std::vector<std::string>{"Wine Artist - Song", "Caf\x82", "Caf\x82"}));
  RunProgram(PLOG_WINE_RUN, {"--prefix", PLOG_WINE_PREFIX, "--stop"});
}

}  // namespace

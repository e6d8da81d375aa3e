// The Win32 player window against the stand-in player's window under Wine:
// its player's answers to the window messages, a player that never answers,
// and the text read as UTF-16 and kept in UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "recorder/code_page.h"
#include "recorder/player_window.h"
#include "recorder/window_title_source.h"
#include "tests/e2e/plogd_test_support.h"

namespace {

class PlayerWindowWin32Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(HasDisplay()) << "DISPLAY is not set: the player's window needs an X display";
  }

  // Reads the window and asks its player until they give `playback`; false
  // when the time runs out. `*told` is the last answer.
  static bool AwaitAnswer(const WindowPlayback& playback, WindowPlayback* told) {
    PlayerWindow& window = PlatformPlayerWindow();
    return Await([&] {
      ShortText ansi;
      ShownText shown;
      if (window.ReadText(&ansi, &shown) != PlayerState::Found) return false;
      *told = window.AskPlayback();
      return told->answered == playback.answered && told->playback == playback.playback &&
             told->length_ms == playback.length_ms && told->position_ms == playback.position_ms;
    });
  }

  // The players that the window source gives once its window has a player
  // in `playback` at `position_ms`; none when the time runs out. The stand-in
  // may take a new answer between two messages, so both are awaited.
  static PlayersNow AwaitPlayers(Playback playback, int64_t position_ms) {
    WindowTitleSource source(PlatformPlayerWindow(), PlatformCodePage());
    PlayersNow players;
    Await([&] {
      PlayerTitle title;
      players.clear();
      if (source.Read(&title) == PlayerState::Found) source.AddPlayers(&players);
      return players.size() == 1 && players[0].playback == playback &&
             players[0].position_ms == position_ms;
    });
    return players;
  }
};

TEST_F(PlayerWindowWin32Test, ThePlayerTellsItsStatePositionAndLength) {
  struct Case {
    const char* answers;
    WindowPlayback told;
  };
  const Case kCases[] = {
      {"!answers 1 61000 245", {true, Playback::Playing, 245000, 61000}},
      {"!answers 3 62500 245", {true, Playback::Paused, 245000, 62500}},
      {"!answers 0 -1 -1", {true, Playback::Stopped, -1, -1}},
      {"!answers 1 0 -1", {true, Playback::Playing, -1, 0}},
  };
  StandInPlayer player;
  player.Show("1. Artist - Title - Winamp");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.answers);
    player.Show(c.answers);
    WindowPlayback told;
    EXPECT_TRUE(AwaitAnswer(c.told, &told))
        << "answered " << told.answered << ", state " << static_cast<int>(told.playback)
        << ", length " << told.length_ms << ", position " << told.position_ms;
  }
}

// Characters outside the ANSI code page, of three and four bytes in UTF-8.
TEST_F(PlayerWindowWin32Test, AJapaneseTitleIsKeptByteForByte) {
  StandInPlayer player({"--utf8"});
  player.ShowUtf8(
      "1. \xE5\xB1\xB1\xE7\x94\xB0\xE5\xA4\xAA\xE9\x83\x8E - "
      "\xE5\xA4\x9C\xE3\x81\xAE\xE6\xAD\x8C \xF0\x9F\x8E\xB5 - Winamp");
  player.ShowUtf8("!answers 1 1500 200");
  PlayersNow players = AwaitPlayers(Playback::Playing, 1500);
  ASSERT_EQ(players.size(), 1u);
  EXPECT_EQ(players[0].shown,
            "\xE5\xB1\xB1\xE7\x94\xB0\xE5\xA4\xAA\xE9\x83\x8E - "
            "\xE5\xA4\x9C\xE3\x81\xAE\xE6\xAD\x8C \xF0\x9F\x8E\xB5");
  EXPECT_EQ(players[0].artist, "\xE5\xB1\xB1\xE7\x94\xB0\xE5\xA4\xAA\xE9\x83\x8E");
  EXPECT_EQ(players[0].title, "\xE5\xA4\x9C\xE3\x81\xAE\xE6\xAD\x8C \xF0\x9F\x8E\xB5");
  EXPECT_TRUE(players[0].split);
  EXPECT_EQ(players[0].key, "Winamp v1.x");
  EXPECT_EQ(players[0].source, "window");
  EXPECT_EQ(players[0].playback, Playback::Playing);
  EXPECT_EQ(players[0].length_ms, 200000);
}

// The window's text is read up to 255 UTF-16 units: a character of two units
// that the cut halves goes whole.
TEST_F(PlayerWindowWin32Test, ACharacterCutInHalfGoesWhole) {
  StandInPlayer player({"--utf8"});
  const std::string kKept = "1. " + std::string(251, 'x');  // 254 units
  player.ShowUtf8(kKept + "\xF0\x9F\x8E\xB5 - Winamp");
  ShownText shown;
  EXPECT_TRUE(Await([&] {
    ShortText ansi;
    return PlatformPlayerWindow().ReadText(&ansi, &shown) == PlayerState::Found && !shown.empty();
  }));
  EXPECT_EQ(shown.view(), kKept);
}

// The stand-in's window thread stops serving messages: each ask returns after
// its bound, and the player keeps its title, playing, with no length or
// position. A new player's window is asked at once.
TEST_F(PlayerWindowWin32Test, APlayerThatNeverAnswersKeepsItsTitle) {
  {
    StandInPlayer hung;
    hung.Show("1. Artist - Title - Winamp");
    hung.Show("!answers 3 4000 100");
    PlayersNow players = AwaitPlayers(Playback::Paused, 4000);
    ASSERT_EQ(players.size(), 1u) << "the player never paused";
    hung.Show("!hang");
    players = AwaitPlayers(Playback::Playing, -1);
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0].title, "Title");
    EXPECT_EQ(players[0].artist, "Artist");
    EXPECT_EQ(players[0].playback, Playback::Playing);
    EXPECT_EQ(players[0].length_ms, -1);
  }
  StandInPlayer next;
  next.Show("1. Other - Song - Winamp");
  next.Show("!answers 1 7000 100");
  PlayersNow players = AwaitPlayers(Playback::Playing, 7000);
  ASSERT_EQ(players.size(), 1u);
  EXPECT_EQ(players[0].title, "Song");
}

}  // namespace

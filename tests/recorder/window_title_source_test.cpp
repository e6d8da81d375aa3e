/*
 * Drives WindowTitleSource with scripted windows, through its two steps. Read takes the window's
 * text in two forms and reduces each to a title: the stored one goes through the code page, the
 * shown one stays UTF-8. AddPlayers then describes the player of the window last read, and only
 * this step asks the player for its playback. The order matters: without a Read that found a
 * window, AddPlayers adds nothing. The helpers ReadPlayers and OnlyPlayer run both steps for the
 * tests that look at the player.
 */
#include "recorder/window_title_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/recorder/recorder_fakes.h"

namespace {

// A scripted window whose player answers each ask with the next of `told`,
// under the name given; asking beyond the script fails the test.
class TellingWindow : public ScriptedWindow {
 public:
  // `told` is counted by asks, not by reads: it needs one entry for each expected ask, however
  // many texts the window is given.
  TellingWindow(std::vector<std::optional<std::string>> texts, std::vector<std::string> shown,
                std::vector<WindowPlayback> told, WindowPlayerName name = {"Winamp v1.x", "window"})
      : ScriptedWindow(texts, shown), told_(told), name_(name) {}
  WindowPlayback AskPlayback() override {
    // ADD_FAILURE does not end the test, so an ask beyond the script must return here, before the
    // index would leave the vector. Such an ask is not counted in asks_.
    if (asks_ >= told_.size()) {
      ADD_FAILURE() << "player asked beyond the script";
      return WindowPlayback();
    }
    return told_[asks_++];
  }
  WindowPlayerName Name() const override { return name_; }
  size_t asks() const { return asks_; }

 private:
  std::vector<WindowPlayback> told_;
  WindowPlayerName name_;
  size_t asks_ = 0;
};

// The players that one Read and then AddPlayers give.
PlayersNow ReadPlayers(WindowTitleSource& source) {
  // The title and the state that Read returns are dropped, as the callers look only at the
  // players. Each call takes one step of the window's script.
  PlayerTitle title;
  source.Read(&title);
  PlayersNow players;
  source.AddPlayers(&players);
  return players;
}

// The one player that a Read of `window` and then AddPlayers give.
PlayerNow OnlyPlayer(TellingWindow& window) {
  MappedCodePage code_page;
  WindowTitleSource source(window, code_page);
  PlayersNow players = ReadPlayers(source);
  EXPECT_EQ(players.size(), 1u);
  // The size check above lets the test go on, so an empty list must not be indexed; a default
  // player is compared instead.
  return players.empty() ? PlayerNow() : players[0];
}

TEST(WindowTitleSourceTest, ReducesTheWindowTextInBothForms) {
  ScriptedWindow window({"12. Caf\xE9 - Winamp"}, {"12. Caf\xC3\xA9 - Winamp"});
  MappedCodePage code_page(std::map<char, char>{{'\xE9', '\x82'}});
  WindowTitleSource capture(window, code_page);
  PlayerTitle title;
  EXPECT_EQ(capture.Read(&title), PlayerState::Found);
  // Only the stored form is mapped, E9 to 82; the shown form keeps its two bytes C3 A9.
  EXPECT_EQ(title.stored, ShortText("Caf\x82"));
  EXPECT_EQ(title.shown.view(), "Caf\xC3\xA9");
}

TEST(WindowTitleSourceTest, ReplacesTwoBytesAfterTheConversion) {
  // The page turns x into 0x8D and y into 0xE0; both are then replaced, as
  // are those bytes where the window text already held them.
  ScriptedWindow window({"1. xy\x8D\xE0z - Winamp"});
  MappedCodePage code_page(std::map<char, char>{{'x', '\x8D'}, {'y', '\xE0'}});
  WindowTitleSource capture(window, code_page);
  PlayerTitle title;
  capture.Read(&title);
  // Bytes 8D and E0 give H and p whether the page made them or the window held them, so x, y, 8D,
  // E0, z ends as HpHpz.
  EXPECT_EQ(title.stored, ShortText("HpHpz"));
}

// Before the conversion, so that an OEM byte below 0x20 that stands for a
// character ("\xB6" is 0x14 in 437) stays.
TEST(WindowTitleSourceTest, ControlCharactersBecomeBlanksInBothForms) {
  // 1B, 07, 7F and 01 each become one blank, so no character is lost or joined to the next. The
  // blank made from 01 stays at the end of the title: nothing trims it.
  ScriptedWindow window({"1. \x1B[2J\x07x\x7F\xB6\x01 - Winamp"},
                        {"1. \x1B[2J\x07x\x7F\xC2\xB6\x01 - Winamp"});
  MappedCodePage code_page(std::map<char, char>{{'\xB6', '\x14'}});
  WindowTitleSource capture(window, code_page);
  PlayerTitle title;
  capture.Read(&title);
  EXPECT_EQ(title.stored, ShortText(" [2J x \x14 "));
  EXPECT_EQ(title.shown.view(), " [2J x \xC2\xB6 ");
}

TEST(WindowTitleSourceTest, NoWindowOrNoTitleGivesTheEmptyTitle) {
  // The shown texts all hold the title A, yet the shown title must come out empty as well: with no
  // stored title there is no shown one. The state tells the cases apart, since a window without a
  // title is still Found and only a missing window is NotFound.
  ScriptedWindow window({std::nullopt, "", "Winamp 5.9", "1. Paused - Winamp [Paused]"},
                        {"1. A - Winamp", "1. A - Winamp", "1. A - Winamp", "1. A - Winamp"});
  MappedCodePage code_page;
  WindowTitleSource capture(window, code_page);
  const PlayerState states[] = {PlayerState::NotFound, PlayerState::Found, PlayerState::Found,
                                PlayerState::Found};
  for (PlayerState state : states) {
    PlayerTitle title;
    EXPECT_EQ(capture.Read(&title), state);
    EXPECT_TRUE(title.stored.empty());
    EXPECT_TRUE(title.shown.empty());
  }
  EXPECT_EQ(code_page.calls(), 0);
}

TEST(WindowTitleSourceTest, ThePlayerSplitsTheReducedTextAtItsFirstSeparator) {
  struct Case {
    const char* name;
    const char* window_text;  // as shown, in UTF-8
    const char* shown;
    const char* artist;
    const char* title;
    bool split;
  };
  // The separator is a hyphen with a blank on each side, so "Artist-Title" stays whole. An empty
  // artist has two meanings that only `split` tells apart: in " - Title" the separator stands at
  // the very start and split is true, while without a separator the whole text is the title and
  // split is false. Only the number in front is dropped, so the dot in "Mr. X" does no harm.
  const Case kCases[] = {
      {"number and player name", "12. Artist - Title - Winamp", "Artist - Title", "Artist", "Title",
       true},
      {"only the first separator", "3. Mr. X - Song - Live - Winamp", "Mr. X - Song - Live",
       "Mr. X", "Song - Live", true},
      {"no separator", "1. Artist-Title - Winamp", "Artist-Title", "", "Artist-Title", false},
      {"nothing before it", "1.  - Title - Winamp", " - Title", "", "Title", true},
      {"characters of many bytes",
       "7. \xE5\xB1\xB1\xE7\x94\xB0 - \xE5\xA4\x9C\xF0\x9F\x8E\xB5 - Winamp",
       "\xE5\xB1\xB1\xE7\x94\xB0 - \xE5\xA4\x9C\xF0\x9F\x8E\xB5", "\xE5\xB1\xB1\xE7\x94\xB0",
       "\xE5\xA4\x9C\xF0\x9F\x8E\xB5", true},
      {"control characters blanked",
       "1. A\x07"
       "B - C - Winamp",
       "A B - C", "A B", "C", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The first text has the title x and no separator, so the expected parts can come only from
    // the shown text.
    TellingWindow window({"1. x - Winamp"}, {c.window_text}, {WindowPlayback()});
    PlayerNow player = OnlyPlayer(window);
    EXPECT_EQ(player.shown, c.shown);
    EXPECT_EQ(player.artist, c.artist);
    EXPECT_EQ(player.title, c.title);
    EXPECT_EQ(player.split, c.split);
    EXPECT_EQ(player.album, "");
  }
}

TEST(WindowTitleSourceTest, ThePlayerIsNamedByItsWindow) {
  const WindowPlayerName kNames[] = {{"Winamp v1.x", "window"}, {"winamp.exe", "wine"}};
  for (const WindowPlayerName& name : kNames) {
    SCOPED_TRACE(name.key);
    TellingWindow window({"1. A - B - Winamp"}, {"1. A - B - Winamp"}, {WindowPlayback()}, name);
    PlayerNow player = OnlyPlayer(window);
    // The window gives one word for both key and name; only the source is told separately.
    EXPECT_EQ(player.key, name.key);
    EXPECT_EQ(player.name, name.key);
    EXPECT_EQ(player.source, name.source);
  }
}

TEST(WindowTitleSourceTest, PlaybackAsThePlayerTellsItElsePlayingWhileATitleShows) {
  struct Case {
    const char* name;
    const char* window_text;
    WindowPlayback told;
    WindowPlayback given;  // its `answered` unused
    const char* title;
  };
  // An empty `told` is a player that did not answer. The state then comes from the text: [Paused]
  // or [Stopped] decides if present, else a title means Playing and no title means Stopped, with
  // length and position at -1 for not known. An answer is passed on as it is, even when only the
  // length is -1. The bracketed state never becomes part of the title, which stays B.
  const Case kCases[] = {
      {"no answer, a title", "1. A - B - Winamp", {}, {false, Playback::Playing, -1, -1}, "B"},
      {"no answer, no title", "Winamp 5.9", {}, {false, Playback::Stopped, -1, -1}, ""},
      {"no answer, its text says paused",
       "1. A - B - Winamp [Paused]",
       {},
       {false, Playback::Paused, -1, -1},
       "B"},
      {"no answer, its text says stopped",
       "1. A - B - Winamp [Stopped]",
       {},
       {false, Playback::Stopped, -1, -1},
       "B"},
      {"playing",
       "1. A - B - Winamp",
       {true, Playback::Playing, 245000, 61000},
       {false, Playback::Playing, 245000, 61000},
       "B"},
      {"paused, its text says so",
       "1. A - B - Winamp [Paused]",
       {true, Playback::Paused, 245000, 62000},
       {false, Playback::Paused, 245000, 62000},
       "B"},
      {"stopped",
       "Winamp 5.9",
       {true, Playback::Stopped, -1, -1},
       {false, Playback::Stopped, -1, -1},
       ""},
      {"length not known",
       "1. A - B - Winamp",
       {true, Playback::Playing, -1, 500},
       {false, Playback::Playing, -1, 500},
       "B"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TellingWindow window({c.window_text}, {c.window_text}, {c.told});
    PlayerNow player = OnlyPlayer(window);
    EXPECT_EQ(player.playback, c.given.playback);
    EXPECT_EQ(player.length_ms, c.given.length_ms);
    EXPECT_EQ(player.position_ms, c.given.position_ms);
    EXPECT_EQ(player.title, c.title);
  }
}

// A recorder without a listen log never asks for players: its window's player
// is sent nothing.
TEST(WindowTitleSourceTest, OnlyAFoundWindowIsAPlayerAndOnlyPlayersAreAsked) {
  // Four reads but one answer: the first read finds no window, the second is a Read alone, the
  // third is followed by AddPlayers and uses the answer, and the fourth finds the window gone. An
  // ask at any other step would run beyond the script or spoil the counts below.
  TellingWindow window({std::nullopt, "1. A - B - Winamp", "1. A - B - Winamp", std::nullopt},
                       {"", "1. A - B - Winamp", "1. A - B - Winamp", ""},
                       {{true, Playback::Playing, 1000, 0}});
  MappedCodePage code_page;
  WindowTitleSource source(window, code_page);
  PlayersNow players;
  source.AddPlayers(&players);
  EXPECT_TRUE(players.empty()) << "nothing read yet";
  EXPECT_TRUE(ReadPlayers(source).empty());
  PlayerTitle title;
  source.Read(&title);
  // A window was found this time, but Read alone must not ask its player.
  EXPECT_EQ(window.asks(), 0u);
  EXPECT_EQ(ReadPlayers(source).size(), 1u);
  EXPECT_EQ(window.asks(), 1u);
  // The player found by the read before must not be kept once a read finds no window.
  EXPECT_TRUE(ReadPlayers(source).empty()) << "the window has gone";
  EXPECT_EQ(window.asks(), 1u);
}

}  // namespace

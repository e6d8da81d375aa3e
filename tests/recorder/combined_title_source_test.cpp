/*
 * Checks how a window, a Wine and an MPRIS title source are joined into one. Read asks them in
 * that order, as far as the choice allows, and stops at the first that has a player. With
 * set_read_every_source on it goes through the rest too, while the title stays with the first
 * found. AddPlayers and TitlePlayerKey are then asked, after Read, for the players seen and the
 * one behind the title.
 */
#include "recorder/combined_title_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/recorder/recorder_fakes.h"

namespace {

TEST(CombinedTitleSourceTest, ChoiceNamesTheSources) {
  struct Case {
    const char* value;
    bool known;
    SourceChoice choice;
  };
  const Case kCases[] = {
      {"", true, SourceChoice::Auto},         {"auto", true, SourceChoice::Auto},
      {"window", true, SourceChoice::Window}, {"mpris", true, SourceChoice::Mpris},
      {"MPRIS", false, SourceChoice::Auto},   {"x11", false, SourceChoice::Auto}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.value);
    // Starts at a value that an unknown word must replace: "x11" returns false and still sets
    // Auto.
    SourceChoice choice = SourceChoice::Mpris;
    EXPECT_EQ(ParseSourceChoice(c.value, &choice), c.known);
    EXPECT_EQ(choice, c.choice);
  }
}

TEST(CombinedTitleSourceTest, FirstSourceWithAPlayerGivesTheTitle) {
  struct Case {
    const char* name;
    SourceChoice choice;
    PlayerState window, wine, mpris;
    PlayerState state;
    const char* title;
    int reads[3];
  };
  const PlayerState F = PlayerState::Found, N = PlayerState::NotFound, U = PlayerState::Unreachable;
  // The Window choice covers the Wine source too, so its row reads two sources and leaves MPRIS
  // alone. When no player is found, one source that could be reached is enough for NotFound; the
  // result is Unreachable when none of the three could be.
  const Case kCases[] = {
      {"window first", SourceChoice::Auto, F, F, F, F, "w", {1, 0, 0}},
      {"wine next", SourceChoice::Auto, N, F, F, F, "e", {1, 1, 0}},
      {"mpris last", SourceChoice::Auto, U, U, F, F, "m", {1, 1, 1}},
      {"none found", SourceChoice::Auto, N, N, U, N, "", {1, 1, 1}},
      {"none reachable", SourceChoice::Auto, U, U, U, U, "", {1, 1, 1}},
      {"windows only", SourceChoice::Window, N, N, F, N, "", {1, 1, 0}},
      {"mpris only", SourceChoice::Mpris, F, F, F, F, "m", {0, 0, 1}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SteadySource window(c.window, "w"), wine(c.wine, "e"), mpris(c.mpris, "m");
    CombinedTitleSource titles(c.choice, {&window, &wine, &mpris});
    PlayerTitle title;
    // Text from an earlier read must not survive: the rows without a player expect an empty title.
    title.stored = "left over";
    EXPECT_EQ(titles.Read(&title), c.state);
    EXPECT_EQ(title.stored, ShortText(c.title));
    EXPECT_EQ(window.reads, c.reads[0]);
    EXPECT_EQ(wine.reads, c.reads[1]);
    EXPECT_EQ(mpris.reads, c.reads[2]);
  }
}

// Windows has neither a Wine source nor an MPRIS one; asking for MPRIS alone
// there still reads the window rather than nothing.
PlayerNow Player(const char* key, const char* shown) {
  PlayerNow player;
  player.key = key;
  player.shown = shown;
  return player;
}

// For the listen log every source is asked and every player seen; the title
// stays the first found one's, and the player it came from is named.
TEST(CombinedTitleSourceTest, ReadingEverySourceSeesEveryPlayer) {
  struct Case {
    const char* name;
    PlayerState window, mpris;
    PlayersNow mpris_players;
    const char* title;
    std::vector<std::string> keys;
    const char* title_key;
  };
  const PlayerState F = PlayerState::Found, N = PlayerState::NotFound;
  const Case kCases[] = {
      {"window gives it", F, F, {Player("m", "m")}, "w", {"win", "m"}, "win"},
      {"the mpris player that shows it",
       N,
       F,
       {Player("a", "other"), Player("b", "m")},
       "m",
       {"a", "b"},
       "b"},
      {"none shows it: the first",
       N,
       F,
       {Player("a", "x"), Player("b", "y")},
       "m",
       {"a", "b"},
       "a"},
      {"no title", N, N, {}, "", {}, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SteadySource window(c.window, "w"), wine(PlayerState::NotFound, "e"), mpris(c.mpris, "m");
    // The window lists its player just when it is found, so the key "win" stays out of the rows
    // that expect MPRIS players alone.
    if (c.window == F) window.players = {Player("win", "1. w - Winamp")};
    mpris.players = c.mpris_players;
    CombinedTitleSource titles(SourceChoice::Auto, {&window, &wine, &mpris});
    titles.set_read_every_source(true);
    PlayerTitle title;
    titles.Read(&title);
    EXPECT_EQ(title.stored, ShortText(c.title));
    EXPECT_EQ(window.reads + wine.reads + mpris.reads, 3);
    PlayersNow players;
    titles.AddPlayers(&players);
    std::vector<std::string> keys;
    for (const PlayerNow& player : players) keys.push_back(player.key);
    EXPECT_EQ(keys, c.keys);
    // The title is matched with what the players show: "m" picks b, whose shown text is "m", over
    // a. Without a match the first player is named, and with no title the key is empty.
    EXPECT_EQ(titles.TitlePlayerKey(), c.title_key);
  }
}

TEST(CombinedTitleSourceTest, MissingSourcesAreSkipped) {
  SteadySource window(PlayerState::Found, "w");
  // Null entries stand for sources that are not there. The Mpris choice has none left to ask here
  // and falls back on the window.
  CombinedTitleSource mpris_only(SourceChoice::Mpris, {&window, nullptr, nullptr});
  PlayerTitle title;
  EXPECT_EQ(mpris_only.Read(&title), PlayerState::Found);
  EXPECT_EQ(title.stored, ShortText("w"));
  EXPECT_EQ(window.reads, 1);
}

}  // namespace

#include "recorder/window_title_source.h"

#include <gtest/gtest.h>

#include "tests/recorder/recorder_fakes.h"

namespace {

TEST(WindowTitleSourceTest, ReducesTheWindowTextInBothForms) {
  ScriptedWindow window({"12. Caf\xE9 - Winamp"}, {"12. Caf\xC3\xA9 - Winamp"});
  MappedCodePage code_page(std::map<char, char>{{'\xE9', '\x82'}});
  WindowTitleSource capture(window, code_page);
  PlayerTitle title;
  EXPECT_EQ(capture.Read(&title), PlayerState::Found);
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
  EXPECT_EQ(title.stored, ShortText("HpHpz"));
}

// Before the conversion, so that an OEM byte below 0x20 that stands for a
// character ("\xB6" is 0x14 in 437) stays.
TEST(WindowTitleSourceTest, ControlCharactersBecomeBlanksInBothForms) {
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

}  // namespace

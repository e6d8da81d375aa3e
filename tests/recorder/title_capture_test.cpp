/*
 * Gives TitleCapture a scripted window and a byte-mapping code page and checks what CurrentTitle
 * returns. The text loses its leading number and the player's suffix, the page maps what remains,
 * and two byte values are then replaced by letters. With no window, no title or the stop flag set,
 * the result is empty.
 */
#include "recorder/title_capture.h"

#include <gtest/gtest.h>

#include "tests/recorder/recorder_fakes.h"

namespace {

TEST(TitleCaptureTest, ReducesTheWindowTextAndConvertsIt) {
  ScriptedWindow window({"12. Caf\xE9 - Winamp"});
  MappedCodePage code_page(std::map<char, char>{{'\xE9', '\x82'}});
  bool stop_flag = false;
  TitleCapture capture(window, code_page, stop_flag);
  EXPECT_EQ(capture.CurrentTitle(), ShortText("Caf\x82"));
}

TEST(TitleCaptureTest, ReplacesTwoBytesAfterTheConversion) {
  // The page turns x into 0x8D and y into 0xE0; both are then replaced, as
  // are those bytes where the window text already held them.
  ScriptedWindow window({"1. xy\x8D\xE0z - Winamp"});
  MappedCodePage code_page(std::map<char, char>{{'x', '\x8D'}, {'y', '\xE0'}});
  bool stop_flag = false;
  TitleCapture capture(window, code_page, stop_flag);
  // The page leaves 8D E0 8D E0 z; then 8D becomes H and E0 becomes p.
  EXPECT_EQ(capture.CurrentTitle(), ShortText("HpHpz"));
}

TEST(TitleCaptureTest, NoWindowOrNoTitleGivesTheEmptyTitle) {
  ScriptedWindow window({std::nullopt, "", "Winamp 5.9", "1. Paused - Winamp [Paused]"});
  MappedCodePage code_page;
  bool stop_flag = false;
  TitleCapture capture(window, code_page, stop_flag);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(capture.CurrentTitle().empty());
  // An empty title must not reach the code page.
  EXPECT_EQ(code_page.calls(), 0);
}

TEST(TitleCaptureTest, StopFlagGivesTheEmptyTitleWithoutLookingForTheWindow) {
  ScriptedWindow window({"1. Artist - Title - Winamp"});
  MappedCodePage code_page;
  bool stop_flag = true;
  TitleCapture capture(window, code_page, stop_flag);
  EXPECT_TRUE(capture.CurrentTitle().empty());
  EXPECT_EQ(window.reads(), 0u);
}

}  // namespace

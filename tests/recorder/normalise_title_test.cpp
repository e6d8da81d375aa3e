#include "recorder/normalise_title.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(NormaliseTitleTest, ReducesWindowTextToTitle) {
  struct Case {
    const char* name;
    const char* window_text;
    const char* title;
  };
  const Case kCases[] = {
      {"number and player name", "12. Artist - Title - Winamp", "Artist - Title"},
      {"only the first full stop counts", "3. Mr. X - Song - Winamp", "Mr. X - Song"},
      {"short title", "1. AB - Winamp", "AB"},
      {"8 bytes left are not cut", "1. - Winamp", "- Winamp"},
      {"exactly 9 bytes left", "1. abcdefghi", ""},
      {"10 bytes left keep one", "1. abcdefghij", "a"},
      {"closing bracket last", "12. Artist - Title - Winamp [Paused]", ""},
      {"closing bracket not last", "12. A [live] - Winamp", "A [live]"},
      {"begins with the player's name", "Winamp 2.91", ""},
      {"the name test is case-sensitive", "winamp 2.91", "1"},
      {"player name shorter than its prefix", "Winam", ""},
      {"no full stop", "Artist - Title", ""},
      {"full stop is the last byte", "12.", ""},
      {"full stop is the next-to-last byte", "x.y", ""},
      {"empty text", "", ""},
      {"full stop first", ". T - Winamp", "T"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NormaliseTitle(ShortText(c.window_text)), ShortText(c.title));
  }
}

TEST(NormaliseTitleTest, LongestTitleIs244Bytes) {
  std::string raw = "." + std::string(254, 'x');
  ShortText title = NormaliseTitle(ShortText(raw));
  EXPECT_EQ(title, ShortText(std::string(244, 'x')));
}

TEST(NormaliseTitleTest, JudgesOnlyTheFirst255Bytes) {
  // The window text is read into 256 bytes: its closing bracket is never seen,
  // and the last 9 bytes of the cut text go, whatever they are.
  std::string text = "1. " + std::string(240, 'a') + std::string(12, 'b') + " - Winamp [Paused]";
  ShortText raw(text);
  ASSERT_EQ(raw.size(), 255u);
  EXPECT_EQ(NormaliseTitle(raw), ShortText(std::string(240, 'a') + std::string(3, 'b')));
}

TEST(NormaliseTitleTest, KeepsEveryByteValue) {
  std::string raw = std::string("1. ") + '\0' + "\x8D\xE0\xFF" + " - Winamp";
  EXPECT_EQ(NormaliseTitle(ShortText(raw)), ShortText(std::string("\0\x8D\xE0\xFF", 4)));
}

}  // namespace

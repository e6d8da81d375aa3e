/*
 * Checks how a player's window text is reduced to the title, once by bytes with NormaliseTitle and
 * once by characters with NormaliseShownTitle. In both, the text up to the first full stop and one
 * more unit go, then the last nine units, the length of " - Winamp". Text that begins with the
 * player's name, ends in a closing bracket or has no full stop gives an empty title.
 */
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
  // The cut goes by length alone: "1. abcdefghij" leaves ten bytes after the blank, so nine go and
  // "a" stays. With fewer than nine left nothing is cut, which is why "winamp 2.91" loses "winamp
  // 2.9" and keeps "1".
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
  // 255 bytes in all: the full stop and the byte after it go, then nine of the remaining 253,
  // which leaves 244.
  std::string raw = "." + std::string(254, 'x');
  ShortText title = NormaliseTitle(ShortText(raw));
  EXPECT_EQ(title, ShortText(std::string(244, 'x')));
}

TEST(NormaliseTitleTest, JudgesOnlyTheFirst255Bytes) {
  // The window text is read into 256 bytes: its closing bracket is never seen,
  // and the last 9 bytes of the cut text go, whatever they are.
  std::string text = "1. " + std::string(240, 'a') + std::string(12, 'b') + " - Winamp [Paused]";
  // 3 + 240 + 12 makes 255, so the cut falls right after the last b.
  ShortText raw(text);
  ASSERT_EQ(raw.size(), 255u);
  EXPECT_EQ(NormaliseTitle(raw), ShortText(std::string(240, 'a') + std::string(3, 'b')));
}

TEST(NormaliseTitleTest, KeepsEveryByteValue) {
  // The NUL is added as a single char, since a literal would end at it; the expected text gives
  // its length, 4, for the same reason.
  std::string raw = std::string("1. ") + '\0' + "\x8D\xE0\xFF" + " - Winamp";
  EXPECT_EQ(NormaliseTitle(ShortText(raw)), ShortText(std::string("\0\x8D\xE0\xFF", 4)));
}

}  // namespace

namespace {

TEST(NormaliseTitleTest, ShownTextIsReducedByCharacters) {
  struct Case {
    const char* name;
    const char* shown;
    const char* title;
  };
  // Eight two-byte characters are 16 bytes yet stay whole, where a count by bytes would cut them.
  const Case kCases[] = {
      {"accented", "12. Caf\xC3\xA9 - Winamp", "Caf\xC3\xA9"},
      {"Cyrillic",
       "1. \xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE - "
       "\xD0\x93\xD1\x80\xD1\x83\xD0\xBF\xD0\xBF"
       "\xD0\xB0 - Winamp",
       "\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE - "
       "\xD0\x93\xD1\x80\xD1\x83\xD0\xBF\xD0\xBF\xD0\xB0"},
      {"no blank after the full stop", "7.\xE6\x97\xA5\xE6\x9C\xAC - Winamp", "\xE6\x9C\xAC"},
      {"nine characters left",
       "1. \xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5"
       "\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5",
       ""},
      {"eight characters left",
       "1. \xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
       "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
      {"player name", "Winamp 5.9", ""},
      {"paused", "1. Caf\xC3\xA9 - Winamp [Paused]", ""},
      {"no full stop", "Caf\xC3\xA9", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NormaliseShownTitle(ShownText(c.shown)).view(), c.title);
  }
}

}  // namespace

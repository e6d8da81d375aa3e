/*
 * Checks that UTF-8 text ends on a character boundary, both when it is stored under a limit of 765
 * bytes and when characters are taken off its end.
 */
#include "recorder/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ShownTextTest, NeverKeepsPartOfACharacter) {
  struct Case {
    const char* name;
    std::string text;
    std::string kept;
  };
  // Exactly the limit. 764 letters and a two-byte character make 766 bytes, so that character goes
  // whole and 764 stay; after 763 letters it just fits.
  const std::string a765(765, 'a');
  const Case kCases[] = {
      {"whole text", "Caf\xC3\xA9", "Caf\xC3\xA9"},
      {"two bytes cut after one", "Caf\xC3", "Caf"},
      {"three bytes cut after two", "\xE6\x97\xA5\xE6\x97", "\xE6\x97\xA5"},
      {"four bytes cut after three", "x\xF0\x9F\x8E", "x"},
      {"stray continuation byte kept", "a\x80", "a\x80"},
      {"cut at the limit", std::string(764, 'a') + "\xC3\xA9", std::string(764, 'a')},
      {"longer text cut at the limit", a765 + "b", a765},
      {"character ending at the limit", std::string(763, 'a') + "\xC3\xA9" + "z",
       std::string(763, 'a') + "\xC3\xA9"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShownText(c.text).view(), c.kept);
  }
}

TEST(ShownTextTest, DropsWholeCharactersFromTheEnd) {
  ShownText text("\xD0\x96\xE6\x97\xA5x\xF0\x9F\x8E\xB5");
  text.DropLastCharacters(1);
  EXPECT_EQ(text.view(), "\xD0\x96\xE6\x97\xA5x");
  text.DropLastCharacters(2);
  EXPECT_EQ(text.view(), "\xD0\x96");
  // One character is left, so a count larger than the text empties it.
  text.DropLastCharacters(5);
  EXPECT_TRUE(text.empty());
}

}  // namespace

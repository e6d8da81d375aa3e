#include "export/title_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TitleTextTest, RefusesPagesOfSeveralBytesAndUnknownPages) {
  TitleText text;
  EXPECT_FALSE(text.Load(932));  // Japanese, one or two bytes a character
  EXPECT_FALSE(text.Load(2));
}

TEST(TitleTextTest, ConvertsStoredBytesToUtf8) {
  struct Case {
    int code_page;
    std::string stored;
    std::string utf8;
  };
  const Case kCases[] = {
      {437, "Caf\x82", "Caf\xC3\xA9"},
      {437, std::string("a\0b", 3), std::string("a\0b", 3)},
      {866, "\x8D\xE0", "\xD0\x9D\xD1\x80"},
      {65001, "\xF0\x9F\x8E\xB5", "\xF0\x9F\x8E\xB5"},
      {65001, "\xC3", "\xEF\xBF\xBD"},                                  // cut short
      {65001, "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // too long a form
      {65001, "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
      {65001, "\xF4\x90\x80\x80x", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDx"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.code_page);
    TitleText text;
    ASSERT_TRUE(text.Load(c.code_page));
    std::string out = "old ";
    text.AppendUtf8(c.stored, &out);
    EXPECT_EQ(out, "old " + c.utf8);
  }
}

// For a terminal: the controls of either kind of page (ESC, BEL, DEL, the
// system's reading of 437's 0x14, and C1's CSI in UTF-8) are blanks;
// everything else converts as before.
TEST(TitleTextTest, ControlCharactersAreBlanksForATerminal) {
  struct Case {
    int code_page;
    bool blank;
    const char* stored;
    const char* text;
  };
  const Case kCases[] = {
      {437, true, "a\x1B[2J\x07\x7F\x14\x82", "a [2J   \xC3\xA9"},
      {437, false, "a\x1B[2J\x07\x7F", "a\x1B[2J\x07\x7F"},
      {kUtf8CodePage, true,
       "a\x1B]0;x\x07\xC2\x9B"
       "2J\x7F\xC3\xA9",
       "a ]0;x  2J \xC3\xA9"},
      {kUtf8CodePage, false, "a\x1B\xC2\x9B", "a\x1B\xC2\x9B"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << c.code_page << (c.blank ? " blank" : " raw") << " " << c.stored);
    TitleText text;
    ASSERT_TRUE(text.Load(c.code_page, c.blank));
    std::string out;
    text.AppendUtf8(c.stored, &out);
    EXPECT_EQ(out, c.text);
  }
}

// A text an input kept in UTF-8 takes no code page: whatever page the run
// reads stored titles in, it stays as it is, but for bytes of no valid
// sequence and, for a terminal, its controls.
TEST(TitleTextTest, TextsKeptInUtf8StayWhole) {
  struct Case {
    int code_page;
    bool blank;
    std::string utf8;
    std::string text;
  };
  const Case kCases[] = {
      {437, false, "plain ASCII", "plain ASCII"},
      {437, false, "\xE5\x88\x9D\xE6\x81\x8B \xF0\x9F\x8E\xB5",
       "\xE5\x88\x9D\xE6\x81\x8B \xF0\x9F\x8E\xB5"},
      {866, false, "Caf\xC3\xA9", "Caf\xC3\xA9"},
      {437, false, "a\tb\x1B[2J", "a\tb\x1B[2J"},
      {437, true, "a\tb\x1B[2J\x7F\xC2\x9B\xC3\xA9", "a b [2J  \xC3\xA9"},
      {437, false, "cut \xC3", "cut \xEF\xBF\xBD"},
      {kUtf8CodePage, false, "\xED\xA0\x80!", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD!"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.code_page << (c.blank ? " blank " : " raw ") << c.utf8);
    TitleText text;
    ASSERT_TRUE(text.Load(c.code_page, c.blank));
    std::string out = "old ";
    text.AppendText(c.utf8, &out);
    EXPECT_EQ(out, "old " + c.text);
  }
}

}  // namespace

#include "export/title_text.h"

#include <gtest/gtest.h>

#include <string>

#include "export/oem_code_page.h"

namespace {

// The system's tables (iconv on Linux, MultiByteToWideChar under Wine) agree
// on the OEM pages the recorder stores.
TEST(TitleTextTest, SystemTablesGiveTheOemCharacters) {
  struct Case {
    int code_page;
    uint8_t byte;
    uint32_t code_point;
  };
  const Case kCases[] = {
      {437, 'A', 'A'},     {437, 0x01, 0x0001}, {437, 0x82, 0x00E9}, {437, 0xB0, 0x2591},
      {437, 0xE0, 0x03B1}, {437, 0xFF, 0x00A0}, {850, 0xB5, 0x00C1}, {850, 0xD5, 0x0131},
      {866, 0x8D, 0x041D}, {866, 0xE0, 0x0440}, {852, 0xA5, 0x0105}, {737, 0x80, 0x0391},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.code_page << " byte " << int(c.byte));
    uint32_t table[256];
    ASSERT_TRUE(ReadCodePageTable(c.code_page, table));
    EXPECT_EQ(table[c.byte], c.code_point);
  }
}

TEST(TitleTextTest, RefusesPagesOfSeveralBytesAndUnknownPages) {
  uint32_t table[256];
  EXPECT_FALSE(ReadCodePageTable(932, table));  // Japanese, one or two bytes a character
  EXPECT_FALSE(ReadCodePageTable(1, table));
  TitleText text;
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

}  // namespace

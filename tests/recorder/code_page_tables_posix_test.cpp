/*
 * Checks the tables that turn window text into the ANSI page of a pair and ANSI bytes into its OEM
 * page. A CodePagePair names the ANSI page first and the OEM page second. What the target page
 * cannot hold becomes a question mark, so a conversion yields text even from malformed input.
 */
#include "recorder/code_page_tables_posix.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string AnsiToOem(const CodePageTables& tables, const std::string& ansi) {
  std::string oem;
  // Where char is signed, a byte such as 0xE9 would widen to a negative number; the cast keeps it
  // at 233.
  for (char byte : ansi) oem += static_cast<char>(tables.AnsiToOem(static_cast<uint8_t>(byte)));
  return oem;
}

TEST(CodePageTablesTest, ConvertsAnsiToOemForTheDefaultPair) {
  CodePageTables tables(CodePagePair{1252, 437});
  // e acute, u umlaut, pound; the euro sign and 0x8D have no OEM form.
  EXPECT_EQ(AnsiToOem(tables, "Az09 \xE9\xFC\xA3"), "Az09 \x82\x81\x9C");
  EXPECT_EQ(AnsiToOem(tables, "\x80\x8D"), "??");
}

TEST(CodePageTablesTest, ConvertsAnsiToOemForCyrillic) {
  CodePageTables tables(CodePagePair{1251, 866});
  // ZHE, a, ya.
  EXPECT_EQ(AnsiToOem(tables, "\xC6\xE0\xFF"), "\x86\xA0\xEF");
}

TEST(CodePageTablesTest, PairThatIconvLacksPassesOnlyAscii) {
  CodePageTables tables(CodePagePair{1256, 720});
  EXPECT_EQ(AnsiToOem(tables, "Az \xC7"), "Az ?");
  // D8 A7 is one character, so one question mark stands for its two bytes.
  EXPECT_EQ(tables.Utf8ToAnsi("A\xD8\xA7"), ShortText("A?"));
}

TEST(CodePageTablesTest, WindowTextFromUtf8) {
  CodePageTables western(CodePagePair{1252, 437});
  CodePageTables cyrillic(CodePagePair{1251, 866});
  struct Case {
    const char* name;
    const CodePageTables& tables;
    std::string utf8;
    std::string ansi;
  };
  // A well-formed character the page lacks costs one question mark however long it is, as F0 9F 8E
  // B5 shows, while malformed input gives one for each bad byte: C0 AF becomes two.
  const Case kCases[] = {
      {"ascii", western, "1. Artist - Title", "1. Artist - Title"},
      {"e acute and euro", western, "Caf\xC3\xA9 \xE2\x82\xAC", "Caf\xE9 \x80"},
      {"a character the page lacks", western, "x\xE6\x97\xA5y", "x?y"},
      {"cyrillic ZHE", cyrillic, "\xD0\x96", "\xC6"},
      {"latin in the cyrillic page", cyrillic, "\xC3\xA9", "?"},
      {"byte that begins nothing", western,
       "a\xFF"
       "b",
       "a?b"},
      {"sequence cut short", western, "a\xC3", "a?"},
      {"overlong form", western, "\xC0\xAF", "??"},
      {"four-byte character", western, "\xF0\x9F\x8E\xB5!", "?!"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.tables.Utf8ToAnsi(c.utf8), ShortText(c.ansi));
  }
}

TEST(CodePageTablesTest, WindowTextIsCutAfterConversion) {
  CodePageTables tables(CodePagePair{1252, 437});
  std::string utf8;
  // Each character takes two bytes here and one in page 1252, so 600 bytes become 300 and are then
  // cut to 255. Cutting the UTF-8 at 255 bytes first would leave 127 characters and half of
  // another.
  for (int i = 0; i < 300; ++i) utf8 += "\xC3\xA9";
  EXPECT_EQ(tables.Utf8ToAnsi(utf8), ShortText(std::string(255, '\xE9')));
}

TEST(CodePageTablesTest, WindowTextFromLatin1) {
  CodePageTables tables(CodePagePair{1251, 866});
  // e acute is not in the Cyrillic page; the non-breaking space is.
  EXPECT_EQ(tables.Latin1ToAnsi("a\xE9\xA0"), ShortText("a?\xA0"));
}

}  // namespace

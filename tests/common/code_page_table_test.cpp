#include "common/code_page_table.h"

#include <gtest/gtest.h>

namespace {

// The system's tables (iconv on Linux, MultiByteToWideChar under Wine) agree
// on the pages the recorder stores and reads: the OEM pages, and the ANSI
// pages, whose letters 1255 and 1258 may combine with the marks after them.
TEST(CodePageTableTest, SystemTablesGiveThePagesCharacters) {
  struct Case {
    int code_page;
    uint8_t byte;
    uint32_t code_point;
  };
  const Case kCases[] = {
      {437, 'A', 'A'},      {437, 0x01, 0x0001},  {437, 0x82, 0x00E9},  {437, 0xB0, 0x2591},
      {437, 0xE0, 0x03B1},  {437, 0xFF, 0x00A0},  {850, 0xB5, 0x00C1},  {850, 0xD5, 0x0131},
      {866, 0x8D, 0x041D},  {866, 0xE0, 0x0440},  {852, 0xA5, 0x0105},  {737, 0x80, 0x0391},
      {1252, 0xE9, 0x00E9}, {1252, 0x80, 0x20AC}, {1251, 0xC6, 0x0416}, {1255, 0xE0, 0x05D0},
      {1255, 'A', 'A'},     {1258, 'A', 'A'},     {1258, 0xE2, 0x00E2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.code_page << " byte " << int(c.byte));
    uint32_t table[256];
    ASSERT_TRUE(ReadCodePageTable(c.code_page, table));
    EXPECT_EQ(table[c.byte], c.code_point);
  }
}

TEST(CodePageTableTest, RefusesPagesOfSeveralBytesAndUnknownPages) {
  uint32_t table[256];
  EXPECT_FALSE(ReadCodePageTable(932, table));  // Japanese, one or two bytes a character
  EXPECT_FALSE(ReadCodePageTable(1, table));
}

}  // namespace

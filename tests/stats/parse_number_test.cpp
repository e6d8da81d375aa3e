/*
 * Runs one table of texts through ParseNumber, IsNumber and NumberOrZero, so that the three cannot
 * come to disagree about which texts are numbers or what they are worth.
 */
#include "stats/parse_number.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ParseNumberTest, FollowsTheNumberRule) {
  struct Case {
    const char* text;
    bool valid;
    int32_t value;
  };
  // Order matters in a text: blanks, one sign, $ for hexadecimal, then digits to the very end.
  // Decimal digits may reach 2147483647, but hexadecimal ones may fill 32 bits, so $FFFFFFFF reads
  // as -1.
  const Case kCases[] = {
      {"5", true, 5},
      {"+5", true, 5},
      {" 5", true, 5},
      {"   5", true, 5},
      {"007", true, 7},
      {"0", true, 0},
      {"-0", true, 0},
      {"-3", true, -3},
      {"-1", true, -1},
      {"$a", true, 10},
      {"$A", true, 10},
      {"-$A", true, -10},
      {"+$10", true, 16},
      {"$FFFFFFFF", true, -1},
      {"$7FFFFFFF", true, 2147483647},
      {"$000000000FF", true, 255},  // leading zeros cost nothing
      {"2147483647", true, 2147483647},
      {"-2147483647", true, -2147483647},
      {"2147483648", false, 0},
      {"-2147483648", false, 0},  // the digits alone exceed 2147483647
      {"99999999999", false, 0},
      {"$100000000", false, 0},
      {"", false, 0},
      {"   ", false, 0},
      {"+", false, 0},
      {"-", false, 0},
      {"$", false, 0},
      {"-$", false, 0},
      {"$g", false, 0},
      {"5 ", false, 0},
      {"5x", false, 0},
      {"x", false, 0},
      {"abc", false, 0},
      {"0x10", false, 0},
      {"1e3", false, 0},
      {"- 5", false, 0},
      {"\t5", false, 0},  // only blanks are skipped
      {"++5", false, 0},
      {"5$", false, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    ParsedNumber parsed = ParseNumber(ShortText(c.text));
    EXPECT_EQ(parsed.valid, c.valid);
    EXPECT_EQ(parsed.value, c.value);
    EXPECT_EQ(IsNumber(ShortText(c.text)), c.valid);
    // The same column serves here because the invalid rows hold 0, which is also what NumberOrZero
    // gives for them.
    EXPECT_EQ(NumberOrZero(ShortText(c.text)), c.value);
  }
}

}  // namespace

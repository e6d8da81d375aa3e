/*
 * Compares DecimalText with fixed texts for zero, both signs and both ends of int32_t; INT32_MIN
 * is the hard one, since 2147483648 does not fit in an int32_t.
 */
#include "common/decimal_text.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(DecimalTextTest, WritesSignedDecimal) {
  struct Case {
    int32_t n;
    const char* text;
  };
  const Case kCases[] = {{0, "0"},
                         {7, "7"},
                         {-1, "-1"},
                         {100000, "100000"},
                         {2147483647, "2147483647"},
                         {INT32_MIN, "-2147483648"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(DecimalText(c.n).view(), c.text);
  }
}

}  // namespace

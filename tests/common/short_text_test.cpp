/*
 * Checks that ShortText holds at most 255 bytes, whether built or joined, and compares by exact
 * bytes.
 */
#include "common/short_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ShortTextTest, CutsAt255Bytes) {
  std::string long_text(300, 'a');
  ShortText text(long_text);
  EXPECT_EQ(text.size(), 255u);
  EXPECT_EQ(text.view(), long_text.substr(0, 255));
  // The terminator comes after the 255 text bytes, so a full text needs 256 bytes of storage.
  EXPECT_EQ(text.c_str()[255], '\0');
}

TEST(ShortTextTest, JoiningCutsAt255Bytes) {
  // 15 + 250 bytes make 265, so the last ten are dropped.
  ShortText joined = ShortText("unable to open ") + ShortText(std::string(250, 'p'));
  EXPECT_EQ(joined.size(), 255u);
  EXPECT_EQ(joined.view(), "unable to open " + std::string(240, 'p'));
}

TEST(ShortTextTest, KeepsZeroBytesAndComparesExactly) {
  ShortText zeros(std::string("a\0b", 3));
  EXPECT_EQ(zeros.size(), 3u);
  EXPECT_FALSE(zeros == ShortText("a"));
  EXPECT_FALSE(ShortText("Abc") == ShortText("abc"));
  EXPECT_FALSE(ShortText("abc ") == ShortText("abc"));
  EXPECT_TRUE(ShortText("abc") == ShortText(std::string("abc")));
}

}  // namespace

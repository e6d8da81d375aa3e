// How Linux file names read: parts split at '/' alone, compared byte for byte.
#include <gtest/gtest.h>

#include "recorder/code_page.h"

namespace {

TEST(PosixCodePageTest, FileNamesSplitAtSlashesAndKeepTheirCase) {
  CodePage& names = PlatformCodePage();
  EXPECT_EQ(names.LastNameStart("play.log"), 0u);
  EXPECT_EQ(names.LastNameStart("./play.log"), 2u);
  EXPECT_EQ(names.LastNameStart("/music/a\\b:c.log"), 7u);
  EXPECT_TRUE(names.SameEntryName("play.log", "play.log"));
  EXPECT_FALSE(names.SameEntryName("PLAY.LOG", "play.log"));
  EXPECT_FALSE(names.SameEntryName("play.log", "play.lo"));
}

}  // namespace

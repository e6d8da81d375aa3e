// How Windows file names read: parts split at '\', '/' and a drive's ':',
// compared regardless of case, accented letters too (code page 1252 here).
#include <gtest/gtest.h>

#include "recorder/code_page.h"

namespace {

TEST(Win32CodePageTest, FileNamesSplitAtEverySeparatorAndIgnoreCase) {
  CodePage& names = PlatformCodePage();
  EXPECT_EQ(names.LastNameStart("play.log"), 0u);
  EXPECT_EQ(names.LastNameStart("C:play.log"), 2u);
  EXPECT_EQ(names.LastNameStart("C:\\music\\play.log"), 9u);
  EXPECT_EQ(names.LastNameStart("a\\b/play.log"), 4u);
  EXPECT_TRUE(names.SameEntryName("PLAY.LOG", "play.log"));
  EXPECT_TRUE(names.SameEntryName("Caf\xE9.log", "CAF\xC9.LOG"));
  EXPECT_FALSE(names.SameEntryName("play.log", "play.lo"));
  EXPECT_FALSE(names.SameEntryName("play.log", "plays.log"));
}

}  // namespace

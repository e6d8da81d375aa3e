/*
 * Checks where a stored title is cut into artist and title, and when it is left whole.
 */
#include "export/play.h"

#include <gtest/gtest.h>

namespace {

TEST(SplitTitleTest, SplitsAtTheFirstBlankDashBlank) {
  struct Case {
    const char* title;
    const char* artist;
    const char* rest;
  };
  // A cut needs text on both sides: " - B" and "A - " stay whole as the title, with an empty
  // artist. Further blanks are kept, so "A  - B" gives "A ".
  const Case kCases[] = {
      {"Artist - Title", "Artist", "Title"},
      {"A - B - C", "A", "B - C"},
      {"Jay-Z - 99 Problems", "Jay-Z", "99 Problems"},
      {"A -B - C", "A -B", "C"},
      {"A- B - C", "A- B", "C"},
      {"A -- B - C", "A -- B", "C"},
      {"A  - B", "A ", "B"},
      {"a-b-c", "", "a-b-c"},
      {"- A - B", "- A", "B"},
      {" - B", "", " - B"},
      {"A - ", "", "A - "},
      {"A -", "", "A -"},
      {" - ", "", " - "},
      {"-", "", "-"},
      {"x", "", "x"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.title);
    TitleParts parts = SplitTitle(c.title);
    EXPECT_EQ(parts.artist, c.artist);
    EXPECT_EQ(parts.title, c.rest);
  }
}

}  // namespace

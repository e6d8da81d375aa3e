// The platform's ANSI-to-OEM conversion, for a western European or English
// setting (the default on both platforms: 1252 with 437 or 850).
#include "recorder/code_page.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PlatformCodePageTest, ConvertsInPlaceKeepingTheLength) {
  ShortText text(std::string("Caf\xE9 \xFC \xC9t\xE9") + "ABC xyz 09 -.[]");
  PlatformCodePage().AnsiToOem(&text);
  EXPECT_EQ(text, ShortText(std::string("Caf\x82 \x81 \x90t\x82") + "ABC xyz 09 -.[]"));
}

TEST(PlatformCodePageTest, ByteUndefinedInTheAnsiPageBecomesAQuestionMark) {
  ShortText text(
      "a\x8D"
      "b");
  PlatformCodePage().AnsiToOem(&text);
  EXPECT_EQ(text, ShortText("a?b"));
}

TEST(PlatformCodePageTest, EmptyTextStaysEmpty) {
  ShortText text;
  PlatformCodePage().AnsiToOem(&text);
  EXPECT_TRUE(text.empty());
}

}  // namespace

/*
 * Decodes whole strings one character at a time and compares the code points, with U+FFFD standing
 * for each byte that can't be part of a well-formed character.
 */
#include "common/utf8_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Each text's characters as the reader takes them, one after the other.
TEST(Utf8TextTest, NextCharTakesWellFormedCharactersAndReplacesEachBadByte) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<uint32_t> chars;
  };
  // Joining the payload bits alone would accept some of these: C0 AF gives 2F, ED A0 80 gives
  // D800. Range checks must refuse them.
  const Case kCases[] = {
      {"ASCII", "Az", {'A', 'z'}},
      {"two, three and four bytes",
       "\xC3\xA9\xE6\x97\xA5\xF0\x9F\x8E\xB5",
       {0xE9, 0x65E5, 0x1F3B5}},
      {"an overlong slash", "\xC0\xAF/", {0xFFFD, 0xFFFD, '/'}},
      {"a surrogate", "\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
      {"above U+10FFFF", "\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
      {"cut short at the end", "a\xE6\x97", {'a', 0xFFFD, 0xFFFD}},
      {"a lone continuation byte", "\x80x", {0xFFFD, 'x'}},
  };
  for (const Case& c : kCases) {
    std::vector<uint32_t> chars;
    // NextUtf8Char moves the offset itself, and must do so on bad bytes too, or this loop would
    // not end.
    for (size_t at = 0; at < c.text.size();) chars.push_back(NextUtf8Char(c.text, &at));
    EXPECT_EQ(chars, c.chars) << c.what;
  }
}

}  // namespace

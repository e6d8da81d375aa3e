// A window's name property to its two texts: the ANSI bytes and the UTF-8
// text as shown, for UTF8_STRING and STRING, with zero bytes, UTF-8 that is
// not valid, ISO 8859-1 beyond ASCII and texts longer than either form keeps.
#include "recorder/window_text_posix.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(WindowTextTest, PropertyBytesGiveTheAnsiAndTheShownText) {
  // The expected ANSI bytes are those of page 1252, where U+00E9 is E9. It has no U+0085, so the
  // ISO 8859-1 byte 85 gives "?" there.
  const CodePageTables tables(CodePagePair{1252, 437});
  constexpr WindowTextType kUtf8 = WindowTextType::Utf8;
  constexpr WindowTextType kLatin1 = WindowTextType::Latin1;
  struct Case {
    const char* name;
    WindowTextType type;
    // Cases with a zero byte give the length to std::string, which would otherwise end the text at
    // that byte.
    std::string bytes;
    std::string ansi;
    std::string shown;
  };
  // The ANSI text keeps 255 bytes and the shown text 765, cut between characters: 382 two-byte
  // characters take 764 bytes and a 383rd would need 766, but a one-byte "a" still fits. The forms
  // also differ on bad UTF-8: the ANSI text gets "?" for it, while the shown text keeps a stray FF
  // and drops a character cut short at the end.
  const Case kCases[] = {
      {"UTF-8", kUtf8, "1. Caf\xC3\xA9 - Winamp", "1. Caf\xE9 - Winamp", "1. Caf\xC3\xA9 - Winamp"},
      {"UTF-8 up to a zero byte", kUtf8, std::string("A\0B", 3), "A", "A"},
      {"UTF-8 that begins with a zero byte", kUtf8, std::string("\0B", 2), "", ""},
      {"a byte that begins no character", kUtf8,
       "a\xFF"
       "b",
       "a?b",
       "a\xFF"
       "b"},
      {"a character cut short at the end", kUtf8, "ab\xC3", "ab?", "ab"},
      {"a character the page lacks", kUtf8, "\xE6\x97\xA5!", "?!", "\xE6\x97\xA5!"},
      {"UTF-8 longer than 255 characters", kUtf8, Repeat("\xC3\xA9", 300), std::string(255, '\xE9'),
       Repeat("\xC3\xA9", 300)},
      {"UTF-8 longer than the shown text keeps", kUtf8, Repeat("\xC3\xA9", 400),
       std::string(255, '\xE9'), Repeat("\xC3\xA9", 382)},
      {"ASCII longer than the shown text keeps", kUtf8, std::string(800, 'a'),
       std::string(255, 'a'), std::string(765, 'a')},
      {"ISO 8859-1", kLatin1, "Fran\xE7oise", "Fran\xE7oise", "Fran\xC3\xA7oise"},
      {"ISO 8859-1 up to a zero byte", kLatin1, std::string("x\0\xE9", 3), "x", "x"},
      {"ISO 8859-1 that the page lacks", kLatin1, "a\x85\xA0", "a?\xA0", "a\xC2\x85\xC2\xA0"},
      {"ISO 8859-1 longer than either keeps", kLatin1, std::string(400, '\xE9'),
       std::string(255, '\xE9'), Repeat("\xC3\xA9", 382)},
      {"ISO 8859-1 ASCII longer than either keeps", kLatin1, std::string(800, 'a'),
       std::string(255, 'a'), std::string(765, 'a')},
      {"ISO 8859-1 whose UTF-8 fills the shown text", kLatin1, std::string(382, '\xE9') + "a",
       std::string(255, '\xE9'), Repeat("\xC3\xA9", 382) + "a"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Both outputs start with old text, so a decode that appends to them, or leaves them alone
    // when the result is empty, fails.
    ShortText ansi("old");
    ShownText shown("old");
    DecodeWindowText(c.type, c.bytes, tables, &ansi, &shown);
    EXPECT_EQ(ansi.view(), c.ansi);
    EXPECT_EQ(shown.view(), c.shown);
  }
}

}  // namespace

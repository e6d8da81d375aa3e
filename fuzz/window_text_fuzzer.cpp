// A window's name property to its two texts over any bytes. The first byte
// chooses the property's type (UTF8_STRING or STRING) and the pair of code
// pages, one of them a pair that the system lacks; the rest is the
// property's bytes. Checks:
// - both texts are made of the bytes before the first zero byte;
// - the ANSI text has at most 255 bytes and no zero byte, one byte for each
//   ISO 8859-1 byte, for each character of valid UTF-8, each ASCII character
//   as it is;
// - the shown text is the bytes' UTF-8 (ISO 8859-1's converted), cut only
//   where it holds more than ShownText does and never inside a character, so
//   that it is valid UTF-8 wherever the bytes were.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/is_utf8.h"
#include "recorder/window_text_posix.h"
#include "tests/support/latin1_to_utf8.h"

namespace {

const CodePageTables& Tables(int which) {
  static const CodePagePair kPairs[] = {{1252, 437}, {1251, 866}, {1250, 852}, {1256, 720}};
  static std::unique_ptr<CodePageTables> tables[4];
  if (tables[which] == nullptr) tables[which] = std::make_unique<CodePageTables>(kPairs[which]);
  return *tables[which];
}

// The characters of valid UTF-8, each as its first byte.
std::string Leads(std::string_view utf8) {
  std::string leads;
  for (char byte : utf8) {
    if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) leads += byte;
  }
  return leads;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool latin1 = data[0] % 2 == 1;
  const CodePageTables& tables = Tables(data[0] / 2 % 4);
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string text = bytes.substr(0, bytes.find('\0'));

  ShortText ansi("left from before");
  ShownText shown(std::string_view("left from before"));
  DecodeWindowText(latin1 ? WindowTextType::Latin1 : WindowTextType::Utf8, bytes, tables, &ansi,
                   &shown);

  FUZZ_CHECK(ansi.size() <= ShortText::kMaxLength);
  FUZZ_CHECK(ansi.view().find('\0') == std::string_view::npos);
  // ANSI: one byte a character, ASCII as it is.
  const std::string characters = latin1 ? text : IsUtf8(text) ? Leads(text) : std::string();
  if (latin1 || IsUtf8(text)) {
    FUZZ_CHECK(ansi.size() == std::min(characters.size(), ShortText::kMaxLength));
    for (size_t i = 0; i < ansi.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(characters[i]);
      if (c < 0x80) FUZZ_CHECK(ansi[i] == c);
    }
  }

  // Shown: the whole UTF-8 where it fits, else cut short of the limit by less
  // than a character: two bytes in ISO 8859-1, four in UTF-8.
  const std::string utf8 = latin1 ? Latin1ToUtf8(text) : text;
  FUZZ_CHECK(shown.size() <= ShownText::kMaxLength);
  FUZZ_CHECK(utf8.compare(0, shown.size(), shown.view()) == 0);
  if (utf8.size() <= ShownText::kMaxLength && IsUtf8(utf8)) {
    FUZZ_CHECK(shown.size() == utf8.size());
  } else {
    FUZZ_CHECK(shown.size() + (latin1 ? 2 : 4) > std::min(utf8.size(), ShownText::kMaxLength));
  }
  if (IsUtf8(utf8)) FUZZ_CHECK(IsUtf8(shown.view()));
  if (latin1) FUZZ_CHECK(IsUtf8(shown.view()));
  return 0;
}

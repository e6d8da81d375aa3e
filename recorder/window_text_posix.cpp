/*
 * Decodes a window property into ANSI and UTF-8 forms, each made directly from the same bytes, so
 * a character lost in one survives in the other.
 */
#include "recorder/window_text_posix.h"

#include <cstddef>

namespace {

void Latin1ToUtf8(std::string_view latin1, ShownText* shown) {
  char utf8[ShownText::kMaxLength];
  size_t size = 0;
  for (size_t i = 0; i < latin1.size(); ++i) {
    unsigned char byte = static_cast<unsigned char>(latin1[i]);
    // Checked for the whole character, so a cut never leaves half a two-byte sequence.
    if (size + (byte < 0x80 ? 1 : 2) > sizeof(utf8)) break;
    if (byte < 0x80) {
      utf8[size++] = static_cast<char>(byte);
    } else {
      // For example 0xE9 gives 0xC3, then 0xA9.
      utf8[size++] = static_cast<char>(0xC0 | (byte >> 6));
      utf8[size++] = static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  shown->Assign(std::string_view(utf8, size));
}

}  // namespace

void DecodeWindowText(WindowTextType type, std::string_view bytes, const CodePageTables& tables,
                      ShortText* ansi, ShownText* shown) {
  // With no zero byte, find gives npos and substr keeps everything.
  bytes = bytes.substr(0, bytes.find('\0'));
  if (type == WindowTextType::Latin1) {
    *ansi = tables.Latin1ToAnsi(bytes);
    Latin1ToUtf8(bytes, shown);
  } else {
    *ansi = tables.Utf8ToAnsi(bytes);
    shown->Assign(bytes);
  }
}

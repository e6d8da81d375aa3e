/*
 * Turns a title into its stored OEM form, or blanks the control characters of its UTF-8 form. Both
 * functions change their own copy.
 */
#include "recorder/stored_title.h"

#include <cstring>
#include <string_view>

ShortText StoredTitle(ShortText ansi_title, CodePage& code_page) {
  if (ansi_title.empty()) return ansi_title;
  char* bytes = ansi_title.mutable_data();
  for (size_t i = 0; i < ansi_title.size(); ++i) {
    if (IsControlByte(ansi_title[i])) bytes[i] = ' ';
  }
  code_page.AnsiToOem(&ansi_title);
  for (size_t i = 0; i < ansi_title.size(); ++i) {
    if (ansi_title[i] == 0x8D) bytes[i] = 'H';
    if (ansi_title[i] == 0xE0) bytes[i] = 'p';
  }
  return ansi_title;
}

ShownText ShownWithoutControls(ShownText shown) {
  char bytes[ShownText::kMaxLength];
  const std::string_view text = shown.view();
  // Going byte by byte cannot split a character: multi-byte UTF-8 uses only bytes from 0x80 up, so
  // "é" (C3 A9) passes unchanged.
  for (size_t i = 0; i < text.size(); ++i) {
    bytes[i] = IsControlByte(static_cast<unsigned char>(text[i])) ? ' ' : text[i];
  }
  shown.Assign(std::string_view(bytes, text.size()));
  return shown;
}

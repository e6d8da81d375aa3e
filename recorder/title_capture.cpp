/*
 * Reads the window text, reduces it and converts it to OEM bytes, giving up with an empty title at
 * the first step that yields nothing.
 */
#include "recorder/title_capture.h"

#include "recorder/normalise_title.h"

ShortText TitleCapture::CurrentTitle() {
  // Once stopping, the window is not even looked for.
  if (stop_flag_) return ShortText();
  ShortText raw;
  if (!window_.ReadText(&raw)) return ShortText();
  ShortText title = NormaliseTitle(raw);
  if (title.empty()) return title;
  // Must precede the loop, which looks for OEM byte values.
  code_page_.AnsiToOem(&title);
  char* bytes = title.mutable_data();
  for (size_t i = 0; i < title.size(); ++i) {
    if (title[i] == 0x8D) bytes[i] = 'H';
    if (title[i] == 0xE0) bytes[i] = 'p';
  }
  return title;
}
